// The kinship panel as a person uses it: the relationship between the selected person
// and a picked one, named with its degree and path, the relatives listed, and the path
// shown as a line in the family tree chart's hourglass.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from './support/newTree'
import { openMainPage } from './support/page'
import { selectPerson } from './support/personCard'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { parentLink, seedTree, sexedPerson, type Statement } from './support/treeData'

const session = useSession()

const sexed = (id: string, given: string, sex: string) => sexedPerson(id, given, 'Hoekstra', sex)
const couple = (id: string, one: string, two: string): Statement => ['INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', [id, one, two, 'x', 'x']]

// Great-grandfather Gerrit, grandparents Hendrik and Grietje, father Jan with his brother
// Klaas, and Jan's daughter Sytske; Jan is married to Aaltje.
const family: Statement[] = [
  ...sexed('gerrit', 'Gerrit', 'M'),
  ...sexed('hendrik', 'Hendrik', 'M'),
  ...sexed('grietje', 'Grietje', 'F'),
  ...sexed('jan', 'Jan', 'M'),
  ...sexed('klaas', 'Klaas', 'M'),
  ...sexed('aaltje', 'Aaltje', 'F'),
  ...sexed('sytske', 'Sytske', 'F'),
  parentLink('hendrik', 'gerrit'),
  parentLink('jan', 'hendrik'),
  parentLink('klaas', 'hendrik'),
  parentLink('jan', 'grietje'),
  parentLink('klaas', 'grietje'),
  parentLink('sytske', 'jan'),
  parentLink('sytske', 'aaltje'),
  couple('r1', 'jan', 'aaltje'),
]

const pinia = (page: Page, name: string) =>
  page.evaluate((name) => JSON.parse(JSON.stringify((document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get(name).$state)), name)

describe('the kinship panel', () => {
  it('names how two persons are related and shows the line in the hourglass', async () => {
    const { context, page } = await openMainPage(session.browser, session.backend)
    await createTreeFromStart(page, session.backend, join(session.backend.home, 'Documents'), 'Familie Hoekstra')
    await seedTree(page, family)
    await selectPerson(page, 'sytske')
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('verdalin:open-panel', { detail: 'kinship' })))
    const panel = page.getByTestId('kinship-panel')
    await expect.poll(() => panel.getByTestId('kinship-from').getByTestId('kinship-chosen').textContent()).toBe('Sytske Hoekstra')

    // Relatives up to degree 4, nearest first.
    const rows = () => panel.getByTestId('kinship-relatives').locator('tr').allInnerTexts()
    await expect.poll(rows).toEqual([
      'Aaltje Hoekstra\tmoeder\t1',
      'Jan Hoekstra\tvader\t1',
      'Grietje Hoekstra\tgrootmoeder\t2',
      'Hendrik Hoekstra\tgrootvader\t2',
      'Klaas Hoekstra\toom\t3',
      'Gerrit Hoekstra\tovergrootvader\t3',
    ])
    await panel.getByTestId('kinship-max-degree').selectOption('2')
    await expect.poll(async () => (await rows()).length).toBe(4)

    await panel.getByRole('combobox', { name: 'Tweede persoon zoeken…' }).fill('Gerrit')
    await page.getByRole('option', { name: /Gerrit Hoekstra/ }).click()
    const result = panel.getByTestId('kinship-result')
    await expect.poll(() => result.locator('p').first().textContent()).toBe('Gerrit Hoekstra is de overgrootvader van Sytske Hoekstra')
    await expect.poll(() => result.locator('p').nth(1).textContent()).toBe('3e graad')
    expect(await panel.getByTestId('kinship-path').locator('li').allTextContents()).toEqual(['Sytske Hoekstra', 'Jan Hoekstra', 'Hendrik Hoekstra', 'Gerrit Hoekstra'])
    await screenshot(page, 'kinship-panel.png')

    await panel.getByTestId('kinship-show').click()
    const line = page.locator('[data-testid=tree-chart] polyline')
    await expect.poll(async () => (await line.getAttribute('points'))?.split(' ').length).toBe(4)
    const chart = await pinia(page, 'treeView')
    expect([chart.mode, chart.up >= 4, chart.down >= 4]).toEqual(['hourglass', true, true])
    expect((await pinia(page, 'kinship')).line).toEqual(['sytske', 'jan', 'hendrik', 'gerrit'])
    await screenshot(page, 'kinship-line.png')

    await page.evaluate(() => window.dispatchEvent(new CustomEvent('verdalin:open-panel', { detail: 'kinship' })))
    await panel.getByTestId('kinship-clear').click()
    await expect.poll(async () => (await pinia(page, 'kinship')).line).toEqual([])
    await context.close()
  })
})
