// The fan chart and the decorative tree in the real desktop window: a man with four
// generations of ancestors drawn as a fan opened 240, 360 and 180 degrees, and as a
// decorative tree opened from the Tools menu.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()
const { home, untilChangedFrom, keepOnFailure } = session

const stamp = '2026-01-01T00:00:00Z'
const names = ['Hoekstra', 'Bosma', 'de Vries', 'Visser', 'Dijkstra', 'Postma', 'Zijlstra', 'Wijnja']
const sexed = (id: string, given: string, surname: string, sex: string, born: string): Statement[] => [
  ...person(id, given, surname),
  ['UPDATE persons SET sex = ? WHERE id = ?', [sex, id]],
  ["INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, ?)", [`${id}-b`, id, born, stamp, stamp]],
]
const link = (child: string, parent: string): Statement => ['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', [`${child}<${parent}`, child, parent]]

// Four generations above the root, with a gap on the mother's side to show empty sectors.
// The root sorts first, so the tree opens on him.
function rows(): Statement[] {
  const list: Statement[] = [...sexed('k1', 'Aant', 'Abma', 'M', '1850-03-14')]
  const given = ['Sjoerd', 'Antje', 'Douwe', 'Trijntje', 'Klaas', 'Geertje', 'Pieter', 'Wytske']
  for (let k = 2; k < 32; k++) {
    if (k === 13 || k === 26 || k === 27) continue
    list.push(...sexed(`k${k}`, given[k % 8]!, names[(k >> 1) % 8]!, k % 2 === 0 ? 'M' : 'F', `${1850 - 25 * Math.floor(Math.log2(k))}-01-0${1 + (k % 9)}`))
  }
  for (let k = 1; k < 16; k++) for (const parent of [2 * k, 2 * k + 1]) if (![13, 26, 27].includes(parent) && k !== 13) list.push(link(`k${k}`, `k${parent}`))
  return list
}

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await seedTree(page, rows())
    const at: Record<string, Point> = { recent: await reopenFromRecentList(page, 'Familie Hoekstra') }
    const boom = page.getByRole('radio', { name: 'Boom' })
    at.boom = await centreOf(boom)
    await boom.click()
    await page.locator('[data-testid=tree-chart] [data-node]').first().waitFor()
    at.fan = await centreOf(page.locator('[data-mode=fan]'))
    at.ancestors = await centreOf(page.locator('[data-mode=ancestors]'))
    await page.locator('[data-mode=fan]').click()
    await page.locator('[data-testid=tree-fan] [data-sector]').first().waitFor()
    for (const spread of [180, 240, 360]) at[`spread${spread}`] = await centreOf(page.locator(`[data-spread="${spread}"]`))
    // The window opens the pedigree again, as a user left it.
    await page.locator('[data-mode=ancestors]').click()
    await page.locator('[data-mode=ancestors][aria-checked=true]').waitFor()
    at.toolsMenu = await centreOf(page.getByRole('button', { name: 'Extra', exact: true }))
    return at
  })
}

describe('the fan chart and the decorative tree in the desktop window', () => {
  it('draws the fan in its three shapes and the decorative tree', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await session.openRecentTree(at.recent!)
    x11.clickAt(main, at.boom!.x, at.boom!.y)
    const pedigree = await untilChangedFrom(main, opened, 'tree-pedigree')
    x11.clickAt(main, at.fan!.x, at.fan!.y)
    const fan240 = await untilChangedFrom(main, pedigree, 'fan-240')
    x11.clickAt(main, at.spread360!.x, at.spread360!.y)
    const fan360 = await untilChangedFrom(main, fan240, 'fan-360')
    x11.clickAt(main, at.spread180!.x, at.spread180!.y)
    const fan180 = await untilChangedFrom(main, fan360, 'fan-180')
    await chooseFromMenuByTyping(session, main, at.toolsMenu!, 'Sierboom', fan180, 'decorative-tree')
  })
})
