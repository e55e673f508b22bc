// The person card in the real desktop window: a person opened from the favourites shows
// the names editor and the vital cards. Where to click is measured in Chromium on the same
// page at the window's size.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, place, seedTree } from '../e2e/support/treeData'
import { desktopSession } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home } = session

const vital = (id: string, type: string, date1: string) =>
  [
    "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES (?, 'person', 'p1', ?, 'exact', ?, 'dokkum', '2026-01-01', '2026-01-01')",
    [id, type, date1],
  ] as [string, unknown[]]

/** Makes the tree in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Jansen')
    await seedTree(page, [
      ...person('p1', 'Jan', 'Jansen'),
      place('dokkum', 'Dokkum'),
      vital('birth', 'BIRT', '1850-03-12'),
      vital('death', 'DEAT', '1920-03-11'),
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["p1"]']],
    ])
    const points = await measureFavouriteCard(page, 'Familie Jansen', /Jan Jansen/, [])
    await page.getByText('69 jaar geworden').waitFor()
    return points
  })
}

describe('the person card in the desktop window', () => {
  it('shows a favourite person with names and vital cards', async () => {
    session.keepOnFailure()
    await walkToFavouriteCard(session, await prepare())
  })
})
