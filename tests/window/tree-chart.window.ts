// The family tree chart in the real desktop window: a man with four generations of
// ancestors, a wife, children and a grandchild, drawn as a pedigree, a descendant chart
// and an hourglass, with the card template editor beside it.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, untilChangedFrom, keepOnFailure } = session

const stamp = '2026-01-01T00:00:00Z'
const sexed = (id: string, given: string, sex: string, born?: string): Statement[] => [
  ...person(id, given, 'Hoekstra'),
  ['UPDATE persons SET sex = ? WHERE id = ?', [sex, id]],
  ...(born
    ? ([["INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, ?)", [`${id}-b`, id, born, stamp, stamp]]] as Statement[])
    : []),
]
const link = (child: string, parent: string): Statement => ['INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)', [`${child}<${parent}`, child, parent]]

// The root sorts first, so the tree opens on him.
function rows(): Statement[] {
  const list: Statement[] = [...sexed('k1', 'Aant', 'M', '1850-03-14')]
  for (let k = 2; k < 32; k++) list.push(...sexed(`k${k}`, `Voorouder ${k}`, k % 2 === 0 ? 'M' : 'F', `${1850 - 25 * Math.floor(Math.log2(k))}-01-0${1 + (k % 9)}`))
  for (let k = 1; k < 16; k++) list.push(link(`k${k}`, `k${2 * k}`), link(`k${k}`, `k${2 * k + 1}`))
  list.push(...sexed('w', 'Trijntje', 'F', '1852-06-03'))
  list.push(['INSERT INTO relationships (id, person1_id, person2_id, created_at, updated_at) VALUES (?, ?, ?, ?, ?)', ['r', 'k1', 'w', stamp, stamp]])
  for (const [id, given, sex] of [['c1', 'Klaas', 'M'], ['c2', 'Anna', 'F'], ['c3', 'Sjoerd', 'M']] as const) list.push(...sexed(id, given, sex, '1878-09-12'), link(id, 'k1'), link(id, 'w'))
  list.push(...sexed('g1', 'Durk', 'M', '1905-02-01'), link('g1', 'c1'))
  return list
}

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await seedTree(page, rows())
    const points = { recent: await reopenFromRecentList(page, 'Familie Hoekstra') }
    const boom = page.getByRole('radio', { name: 'Boom' })
    const at: Record<string, { x: number; y: number }> = { ...points, boom: await centreOf(boom) }
    await boom.click()
    await page.locator('[data-testid=tree-chart] [data-node]').first().waitFor()
    for (const mode of ['descendants', 'hourglass', 'ancestors']) at[mode] = await centreOf(page.locator(`[data-mode=${mode}]`))
    at.near = await centreOf(page.locator('[data-level=near]'))
    return at
  })
}

describe('the family tree chart in the desktop window', () => {
  it('draws the pedigree, the descendants and the hourglass beside the template editor', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, opened } = await session.openRecentTree(at.recent!)
    x11.clickAt(main, at.boom!.x, at.boom!.y)
    const pedigree = await untilChangedFrom(main, opened, 'tree-pedigree')
    x11.clickAt(main, at.descendants!.x, at.descendants!.y)
    const descendants = await untilChangedFrom(main, pedigree, 'tree-descendants')
    x11.clickAt(main, at.hourglass!.x, at.hourglass!.y)
    const hourglass = await untilChangedFrom(main, descendants, 'tree-hourglass')
    x11.clickAt(main, at.near!.x, at.near!.y)
    await untilChangedFrom(main, hourglass, 'tree-template-editor')
  })
})
