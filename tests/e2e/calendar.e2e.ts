// The person calendar: a month's births, deaths and marriages with the years since, a
// whole year grouped by day, today's anniversaries on top, and a name that selects.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { couple, datedFact } from './support/datedRows'
import { treeWithPanel } from './support/panelTree'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { person } from './support/treeData'

const session = useSession()

const now = new Date()
const today = `${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`

const rows = [
  ...person('leap', 'Sietske', 'Hoekstra'),
  ...person('jan', 'Jan', 'de Vries'),
  ...person('mies', 'Mies', 'Bakker'),
  ...person('today', 'Douwe', 'Postma'),
  ...person('piet', 'Piet', 'Visser'),
  datedFact('f1', 'person', 'leap', 'BIRT', '1960-02-29'),
  datedFact('f2', 'person', 'jan', 'BIRT', '1925-02-03'),
  datedFact('f3', 'person', 'piet', 'DEAT', '1990-02-11'),
  datedFact('f4', 'relationship', 'r1', 'MARR', '1953-02-03'),
  datedFact('f5', 'person', 'today', 'BIRT', `1950-${today}`),
  datedFact('f6', 'person', 'piet', 'BURI', '1990-02-14', { kind: 'about' }),
  couple('r1', 'jan', 'mies'),
]

const openCalendar = () => treeWithPanel(session, 'Kalender', rows, { menu: 'Extra', item: 'Personenkalender', testId: 'calendar-panel' })

const panel = (page: Page) => page.getByTestId('calendar-panel')

/** Each day group's label and its lines, in the panel's order. */
const days = (page: Page) =>
  panel(page)
    .locator('[data-day]')
    .evaluateAll((groups) => groups.map((group) => [group.querySelector('h3')!.textContent!.trim(), [...group.querySelectorAll('li')].map((li) => li.textContent!.replace(/\s+/g, ' ').trim())]))

describe('the person calendar', () => {
  it("lists February 2023 with 29 February, the jubilee and the years since, and today's anniversaries", async () => {
    const { page, close } = await openCalendar()
    await expect.poll(() => panel(page).getByTestId('calendar-today').textContent()).toContain(`Douwe Postma — wordt ${now.getFullYear() - 1950} (1950)`)
    await panel(page).getByTestId('calendar-year').fill('2022')
    // From the month of the panel's creation to February of the next year.
    for (let step = now.getMonth() + 1; step !== 14; step++) await panel(page).getByTestId('calendar-next').click()
    await expect.poll(() => panel(page).getByTestId('calendar-title').textContent()).toBe('februari 2023')
    await expect.poll(() => days(page)).toEqual([
      ['3', ['Jan de Vries — wordt 98 (1925)', 'Jan de Vries — getrouwd met Mies Bakker — 70 jaar (1953) jubileum']],
      ['11', ['Piet Visser — overleden — 33 jaar geleden (1990)']],
      ['29', ['Sietske Hoekstra — wordt 63 (1960)']],
    ])
    await screenshot(panel(page), 'calendar-month.png')

    await panel(page).getByTestId('calendar-period').selectOption('year')
    await expect.poll(() => panel(page).getByTestId('calendar-title').textContent()).toBe('2023')
    const todayLabel = new Intl.DateTimeFormat('nl', { day: 'numeric', month: 'long' }).format(now)
    await expect.poll(async () => (await days(page)).map(([label]) => label)).toEqual(expect.arrayContaining(['3 februari', '11 februari', '29 februari', todayLabel]))
    await panel(page).getByTestId('calendar-previous').click()
    await expect.poll(() => panel(page).getByTestId('calendar-title').textContent()).toBe('2022')

    await panel(page).locator('[data-day="2-29"]').getByRole('button', { name: 'Sietske Hoekstra' }).click()
    await expect
      .poll(() => page.evaluate(() => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('selection').currentId))
      .toBe('leap')

    await panel(page).getByTestId('calendar-year').fill('')
    await expect.poll(() => panel(page).getByTestId('calendar-empty').isVisible()).toBe(true)
    await close()
  })
})
