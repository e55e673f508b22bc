// The family panel in the real desktop window, beside the card of a man with parents, a
// wife, a marriage and children: the relationship dialog, the add-child menu, and a new
// daughter made from it with the cursor in her name.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { fact, person, place, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, untilChangedFrom, keepOnFailure } = session

const stamp = '2026-01-01T00:00:00Z'
const sex = (id: string, value: string): Statement => ['UPDATE persons SET sex = ? WHERE id = ?', [value, id]]
const born = (id: string, date1: string): Statement => [
  "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, 'BIRT', 'exact', ?, ?, ?)",
  [`${id}-birth`, id, date1, stamp, stamp],
]
const link = (childId: string, parentId: string, relationshipId: string | null, order: number): Statement => [
  'INSERT INTO parent_child (id, child_id, parent_id, relationship_id, child_order) VALUES (?, ?, ?, ?, ?)',
  [`${childId}-${parentId}`, childId, parentId, relationshipId, order],
]
const rows: Statement[] = [
  ...person('p1', 'Jan', 'Hoekstra'),
  ...person('p2', 'Trijntje', 'Visser'),
  ...person('f1', 'Sjoerd', 'Hoekstra'),
  ...person('m1', 'Antje', 'de Jong'),
  ...person('c1', 'Anna', 'Hoekstra'),
  ...person('c2', 'Klaas', 'Hoekstra'),
  ...person('s1', 'Durk', 'Hoekstra'),
  ...[sex('p1', 'M'), sex('p2', 'F'), sex('f1', 'M'), sex('m1', 'F'), sex('c1', 'F'), sex('c2', 'M'), sex('s1', 'M')],
  born('p1', '1850-03-14'),
  born('p2', '1852-06-03'),
  born('c1', '1876-02-01'),
  born('c2', '1878-09-12'),
  ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["p1"]']],
  place('fr', 'Friesland'),
  place('dk', 'Dokkum', 'fr'),
  ['INSERT INTO relationships (id, type, person1_id, person2_id, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)', ['r0', 'marriage', 'f1', 'm1', 0, stamp, stamp]],
  ['INSERT INTO relationships (id, type, person1_id, person2_id, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)', ['r1', 'marriage', 'p1', 'p2', 0, stamp, stamp]],
  fact('mr', 'relationship', 'r1', 'MARR', { placeId: 'dk' }),
  ["UPDATE facts SET date_kind = 'exact', date1 = '1875-05-12' WHERE id = 'mr'"],
  link('p1', 'f1', 'r0', 0),
  link('p1', 'm1', 'r0', 0),
  link('s1', 'f1', 'r0', 1),
  link('s1', 'm1', 'r0', 1),
  link('c1', 'p1', 'r1', 0),
  link('c1', 'p2', 'r1', 0),
  link('c2', 'p1', 'r1', 1),
  link('c2', 'p2', 'r1', 1),
]

/** Makes the tree in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await seedTree(page, rows)
    const points = await measureFavouriteCard(page, 'Familie Hoekstra', /Jan Hoekstra/, [])
    const panel = page.locator('[data-family-panel]')
    await panel.locator('[data-marriage-summary]').waitFor()
    points.editRelationship = await centreOf(panel.locator('[data-partner-group=r1]').getByRole('button', { name: 'Relatie bewerken' }))
    points.addChild = await centreOf(page.locator('[data-add-relative=child]'))
    await page.locator('[data-add-relative=child]').click()
    points.newDaughter = await centreOf(page.getByRole('menuitem', { name: 'Nieuwe dochter', exact: true }))
    await page.keyboard.press('Escape')
    return points
  })
}

describe('the family panel in the desktop window', () => {
  it('shows the family, edits the relationship and makes a new daughter from the child menu', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, shown: card } = await walkToFavouriteCard(session, at)
    x11.clickAt(main, at.editRelationship.x, at.editRelationship.y)
    const dialog = await untilChangedFrom(main, card, 'family-relationship-dialog')
    x11.pressKeys(main, 'Escape')
    const closed = await untilChangedFrom(main, dialog, 'family-dialog-closed')
    x11.clickAt(main, at.addChild.x, at.addChild.y)
    const menu = await untilChangedFrom(main, closed, 'family-child-menu')
    // Clicked, not typed: the blank in its name would choose the first item whenever a slow
    // display lets the menu's type-ahead lapse halfway; the second row is near enough in both engines.
    x11.clickAt(main, at.newDaughter.x, at.newDaughter.y)
    await untilChangedFrom(main, menu, 'family-new-daughter')
  })
})
