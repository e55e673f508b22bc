// The statistics panel: the tree's counts, the source coverage, two bar charts and
// the reference person's ancestors per generation.
import type { Page } from 'playwright-core'
import { describe, expect, it } from 'vitest'
import { datedFact, parentLink, sexOf } from './support/datedRows'
import { treeWithPanel } from './support/panelTree'
import { screenshot } from './support/screens'
import { useSession } from './support/session'
import { citation, person, source } from './support/treeData'

const session = useSession()

const rows = [
  ...person('me', 'Anna', 'Visser'),
  ...person('dad', 'Klaas', 'Visser'),
  ...person('mum', 'Geertje', 'Bosma'),
  ...person('opa', 'Sjoerd', 'Visser'),
  ...person('kid', 'Wytske', 'Dijkstra'),
  sexOf('me', 'F'),
  sexOf('dad', 'M'),
  sexOf('mum', 'F'),
  sexOf('opa', 'M'),
  parentLink('me', 'dad'),
  parentLink('me', 'mum'),
  parentLink('dad', 'opa'),
  parentLink('kid', 'me'),
  datedFact('f1', 'person', 'opa', 'BIRT', '1850-03-01'),
  datedFact('f2', 'person', 'opa', 'DEAT', '1925-07-01'),
  datedFact('f3', 'person', 'dad', 'BIRT', '1880', { kind: 'about' }),
  datedFact('f4', 'person', 'dad', 'DEAT', '1962-01-01'),
  datedFact('f5', 'person', 'me', 'BIRT', '1910-05-05'),
  datedFact('f6', 'relationship', 'r1', 'MARR', '1905-06-01'),
  source('s1', 'Doopboek Sneek'),
  source('s2', 'Bevolkingsregister'),
  citation('c1', 's1', 'fact', 'f5', 0),
  citation('c2', 's1', 'fact', 'f3', 0),
]

const openStatistics = () => treeWithPanel(session, 'Statistiek', rows, { menu: 'Extra', item: 'Statistieken', testId: 'statistics-panel' })

const panel = (page: Page) => page.getByTestId('statistics-panel')
const card = async (page: Page, id: string) => (await panel(page).getByTestId(id).innerText()).replace(/\n+/g, '\n')

describe('the statistics panel', () => {
  it("shows the counts, the charts and, once there is a reference person, that person's ancestors", async () => {
    const { page, close } = await openStatistics()
    await expect.poll(() => card(page, 'stat-persons')).toBe('Personen\n5\nMan 2 · Vrouw 2 · Onbekend 1')
    expect(await card(page, 'stat-sources')).toBe('Bronnen\n2\n2 van 6 feiten (33%) hebben een bron')
    expect(await card(page, 'stat-ancestors')).toBe('Voorouders\n0')
    // Eleven age buckets of three series; Sjoerd died at 75, Klaas at 82.
    const age = panel(page).getByTestId('chart-age')
    expect(await age.locator('[data-bar]').count()).toBe(33)
    expect(await age.locator('[data-bar] title').evaluateAll((titles) => titles.map((title) => title.textContent).filter((text) => !text!.endsWith(': 0')))).toEqual([
      '70–79 · Man: 1',
      '80–89 · Man: 1',
    ])
    const events = panel(page).getByTestId('chart-events')
    expect(await events.locator('text').allTextContents()).toEqual(expect.arrayContaining(['1850–1874', '1875–1899', '1900–1924', '1950–1974']))
    expect(await panel(page).getByTestId('stat-top-sources').innerText()).toBe('Doopboek Sneek — 2')
    await expect.poll(() => panel(page).getByTestId('stat-generations').count()).toBe(0)

    await page.evaluate(async () => {
      const stores = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s
      stores.get('tree').referenceId = 'me'
    })
    await expect.poll(() => card(page, 'stat-ancestors')).toBe('Voorouders\n3')
    expect(await card(page, 'stat-descendants')).toBe('Nakomelingen\n1')
    expect(await panel(page).getByTestId('stat-generations').locator('tbody tr').allInnerTexts()).toEqual(['0\t1\t1\t100', '1\t2\t2\t100', '2\t1\t4\t25'])
    await screenshot(panel(page), 'statistics.png')
    await close()
  })
})
