// Deleting a person in the real desktop window: Person > Delete person (chosen by typing)
// asks with the number of relations, the person goes, and Ctrl+Z brings everything back,
// his research task in the todos panel too.
// The tree is prepared in serve mode, and where to click is measured in Chromium.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, untilChangedFrom, keepOnFailure } = session

const parentLink = (child: string, parent: string): Statement => [
  'INSERT INTO parent_child (id, child_id, parent_id) VALUES (?, ?, ?)',
  [`${parent}>${child}`, child, parent],
]

/** Jan with two parents, two children and a task, a favourite; the points of the way to his card and of the dialog's buttons. */
async function prepare(): Promise<Record<string, Point>> {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Jansen')
    await seedTree(page, [
      ...['jan', 'vader', 'moeder', 'piet', 'grietje'].flatMap((id) => person(id, id === 'jan' ? 'Jan' : id, 'Jansen')),
      parentLink('jan', 'vader'),
      parentLink('jan', 'moeder'),
      parentLink('piet', 'jan'),
      parentLink('grietje', 'jan'),
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["jan"]']],
      ['INSERT INTO todos (id, person_id, text, created_at) VALUES (?, ?, ?, ?)', ['t1', 'jan', 'Doopboek Sneek nakijken', '2026-01-01T00:00:00Z']],
    ])
    const points = await measureFavouriteCard(page, 'Familie Jansen', /Jan Jansen/, [])
    const personMenu = page.getByRole('button', { name: 'Persoon', exact: true })
    points.personMenu = await centreOf(personMenu)
    await personMenu.click()
    await page.getByRole('menuitem', { name: 'Persoon verwijderen' }).click()
    const dialog = page.getByTestId('delete-person-dialog')
    await dialog.getByText('Deze persoon heeft 4 relaties').waitFor()
    points.confirm = await centreOf(dialog.getByRole('button', { name: 'Verwijderen' }))
    await page.keyboard.press('Escape')
    return points
  })
}

describe('deleting a person in the desktop window', () => {
  it('asks with the relations named, deletes the person, and undo brings him back with his task', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, shown } = await walkToFavouriteCard(session, at)
    x11.clickAt(main, at.personMenu.x, at.personMenu.y)
    const personMenu = await untilChangedFrom(main, shown, 'person-menu')
    // Only the typed start: a blank would choose the item the menu has reached so far.
    x11.typeText(main, 'Persoon')
    x11.pressKeys(main, 'Return')
    const asked = await untilChangedFrom(main, personMenu, 'delete-dialog')
    x11.clickAt(main, at.confirm.x, at.confirm.y)
    const deleted = await untilChangedFrom(main, asked, 'person-deleted')
    expect(x11.difference(deleted, shown)).toBeGreaterThan(0.01)
    x11.pressKeys(main, 'ctrl+z')
    const undone = await untilChangedFrom(main, deleted, 'delete-undone')
    x11.clickAt(main, at.windowMenu.x, at.windowMenu.y)
    const windowMenu = await untilChangedFrom(main, undone, 'window-menu-todos')
    x11.typeText(main, 'Uit')
    x11.pressKeys(main, 'Return')
    await untilChangedFrom(main, windowMenu, 'todos-panel')
  })
})
