// The timeline panel: the selected person's own and family events on a year axis, the
// historical events of the regions of the life in bands, the context in words, and an
// event of one's own kept in the tree's settings.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { fittedScale } from '@/charts/timeline/timelineLayout'
import { keeFamily } from './support/keeFamily'
import { createTreeFromStart } from './support/newTree'
import { leaveNobodyCurrent, openMainPage } from './support/page'
import { selectPerson } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { treeWithPanel } from './support/panelTree'
import { person, queryTree, seedTree } from './support/treeData'

const session = useSession()

const rows = [...keeFamily, ...person('leeg', 'Lieven', 'Leeg')]

const openTimeline = (treeName: string) =>
  treeWithPanel(session, treeName, rows, { menu: 'Beeld', item: 'Tijdlijn', testId: 'timeline-view', before: (page) => selectPerson(page, 'kee') })

const view = (page: Page) => page.getByTestId('timeline-view')
const itemIds = (page: Page) => view(page).locator('[data-item]').evaluateAll((items) => items.map((item) => item.getAttribute('data-item')))
const eventIds = (page: Page) => view(page).locator('[data-event]').evaluateAll((boxes) => boxes.map((box) => box.getAttribute('data-event')))
const sentences = (page: Page) => view(page).locator('[data-sentence] p:last-child').allTextContents()

describe('the timeline panel', () => {
  it("draws the life with its family and the history of its regions, and says it in words", async () => {
    const { page, close } = await openTimeline('Tijdlijn')
    await expect.poll(() => view(page).getByTestId('timeline-subtitle').textContent()).toBe('1930 – 1960 · 30 jaar · Middelburg')
    await expect.poll(() => itemIds(page)).toEqual(['fact:b', 'fact:m', 'child:jo', 'fact:d'])
    // Zeeland's flood and delta works, not the Afsluitdijk of Noord-Holland and Friesland.
    const events = await eventIds(page)
    expect(events).toEqual(expect.arrayContaining(['tweede-wereldoorlog', 'watersnood-1953', 'deltawerken']))
    expect(events).not.toContain('afsluitdijk')
    expect(await sentences(page)).toEqual(expect.arrayContaining(['Kee was 23 toen: Watersnoodramp (1953).', 'Kee was 24–67 jaar tijdens: Deltawerken.']))
    await screenshot(view(page), 'timeline-life.png')

    await view(page).locator('[data-scope=family]').click()
    await expect.poll(() => itemIds(page)).toContain('rel:dd')
    await view(page).getByTestId('timeline-family').uncheck()
    await expect.poll(() => itemIds(page)).not.toContain('rel:dd')

    await view(page).locator('[data-category=war]').click()
    await expect.poll(() => eventIds(page)).not.toContain('tweede-wereldoorlog')
    expect(await sentences(page)).not.toEqual(expect.arrayContaining([expect.stringContaining('Tweede Wereldoorlog')]))
    await view(page).locator('[data-category=war]').click()

    await view(page).locator('[data-event=watersnood-1953]').click()
    await expect.poll(() => view(page).getByTestId('timeline-picked').textContent()).toContain('Watersnoodramp (1953) — Stormvloed')

    const scale = async () => Number(await view(page).getByTestId('timeline-drawing').getAttribute('data-scale'))
    const fitted = await scale()
    await view(page).getByTestId('timeline-zoom-in').click()
    expect(await scale()).toBeCloseTo(Math.min(80, fitted * 1.25), 6)

    await view(page).locator('[data-item="child:jo"]').click()
    await expect.poll(() => view(page).getByTestId('timeline-title').textContent()).toBe('Johanna Kodde')
    await close()
  })

  it('adds an event of its own to the tree settings without a change-log entry', async () => {
    const { page, close } = await openTimeline('Eigen gebeurtenis')
    await expect.poll(() => itemIds(page)).toContain('fact:b')
    const form = view(page).getByTestId('timeline-own')
    await form.locator('[data-own=title]').fill('Dorpsbrand Arnemuiden')
    await form.locator('[data-own=from]').fill('1946')
    await form.locator('[data-own=to]').fill('1940')
    await form.locator('[data-own=category]').selectOption('disaster')
    await form.locator('[data-own=from]').press('Enter')
    await expect.poll(() => page.getByText('Gebeurtenis toegevoegd').count()).toBeGreaterThan(0)
    await expect.poll(() => sentences(page)).toContain('Kee was 16 toen: Dorpsbrand Arnemuiden (1946).')
    expect(await form.locator('[data-own=title]').inputValue()).toBe('')
    const [stored] = await queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'historical_custom'")
    expect(JSON.parse(stored.value)).toEqual([{ id: expect.stringMatching(/^custom-[0-9a-z]+$/), title: 'Dorpsbrand Arnemuiden', description: '', from: 1946, category: 'disaster' }])
    expect(await queryTree(page, "SELECT 1 FROM changes WHERE table_name = 'settings'")).toEqual([])

    // A from-year of 0 stores nothing.
    await form.locator('[data-own=title]').fill('Niets')
    await form.locator('[data-own=from]').fill('0')
    await form.locator('[data-own=add]').click()
    await expect.poll(async () => JSON.parse((await queryTree<{ value: string }>(page, "SELECT value FROM settings WHERE key = 'historical_custom'"))[0].value)).toHaveLength(1)
    await close()
  })

  it('fits the years to the panel once it is shown, when it stood behind another tab', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Achter een tab')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, rows)
    await selectPerson(page, 'kee')
    // The standard layout keeps the timeline behind the family panel.
    await page.locator('.dv-tab', { hasText: 'Tijdlijn' }).click()
    const drawing = view(page).getByTestId('timeline-drawing')
    await drawing.waitFor()
    const width = (await view(page).boundingBox())!.width
    await expect.poll(async () => Number(await drawing.getAttribute('data-scale'))).toBeCloseTo(fittedScale(width, 1929, 1961), 1)
    expect(fittedScale(width, 1929, 1961)).toBeGreaterThan(1)
    await context.close()
  })

  it('asks for a person, and says when the person has no dates', async () => {
    const { page, close } = await openTimeline('Zonder datums')
    await selectPerson(page, 'leeg')
    await expect.poll(() => view(page).getByTestId('timeline-no-dates').isVisible()).toBe(true)
    await leaveNobodyCurrent(page)
    await expect.poll(() => view(page).getByTestId('timeline-empty').isVisible()).toBe(true)
    await close()
  })
})
