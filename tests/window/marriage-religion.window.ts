// The person card's partnerships and religion tabs in the real desktop window, on a person
// with two relationships (one with a cited marriage and a church wedding) and religions over
// time beside a baptism and a confirmation.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { citation, fact, person, place, seedTree, source, type Statement } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, untilChangedFrom, keepOnFailure } = session
const tabs = ['Huwelijk', 'Religie'] as const

const stamp = '2026-01-01T00:00:00Z'
const dated = (id: string, date1: string): Statement => ["UPDATE facts SET date_kind = 'exact', date1 = ?, sort_date = ? WHERE id = ?", [date1, date1, id]]
const rows: Statement[] = [
  ...person('p1', 'Jan', 'Hoekstra'),
  ...person('p2', 'Trijntje', 'Visser'),
  ...person('p3', 'Aaltje', 'Bakker'),
  ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["p1"]']],
  place('dk', 'Dokkum'),
  ['INSERT INTO institutions (id, name) VALUES (?, ?)', ['i1', 'Grote Kerk Dokkum']],
  ['INSERT INTO relationships (id, type, person1_id, person2_id, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)', ['r1', 'marriage', 'p1', 'p2', 0, stamp, stamp]],
  ['INSERT INTO relationships (id, type, person1_id, person2_id, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)', ['r2', 'cohabitation', 'p1', 'p3', 1, stamp, stamp]],
  fact('m1', 'relationship', 'r1', 'MARR', { placeId: 'dk' }),
  dated('m1', '1875-05-12'),
  fact('m2', 'relationship', 'r1', 'MARR', { institutionId: 'i1' }),
  ["UPDATE facts SET custom_type = 'religious', description = 'Grote Kerk' WHERE id = 'm2'"],
  dated('m2', '1875-05-14'),
  ['INSERT INTO fact_participants (id, fact_id, name_text, role, sort_order) VALUES (?, ?, ?, ?, ?)', ['fp1', 'm1', 'Klaas de Vries', 'witness', 0]],
  source('s1', 'BS Huwelijk Dokkum'),
  citation('c1', 's1', 'fact', 'm1', 0, '23'),
  fact('b1', 'person', 'p1', 'BAPM', { placeId: 'dk', institutionId: 'i1' }),
  dated('b1', '1850-03-14'),
  fact('c2', 'person', 'p1', 'CONF'),
  dated('c2', '1868-04-05'),
  ['INSERT INTO person_religions (id, person_id, religion_id, from_year, to_year, note, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?)', ['pr1', 'p1', 'catholic', 1850, 1880, null, 0]],
  ['INSERT INTO person_religions (id, person_id, religion_id, from_year, to_year, note, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?)', ['pr2', 'p1', 'gereformeerd', 1880, null, 'Overgegaan bij het huwelijk', 1]],
]

/** Makes the tree in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await seedTree(page, rows)
    const points = await measureFavouriteCard(page, 'Familie Hoekstra', /Jan Hoekstra/, tabs)
    // A plain spot in each tab, where the wheel scrolls the card down.
    await page.getByRole('tab', { name: 'Huwelijk' }).click()
    points.marriageHeading = await centreOf(page.locator('[data-tour=person-card]').getByRole('heading', { name: 'Huwelijk 1' }))
    await page.getByRole('tab', { name: 'Religie' }).click()
    points.religionHeading = await centreOf(page.getByRole('heading', { name: 'Religie in de tijd' }))
    return points
  })
}

describe('the partnerships and religion tabs in the desktop window', () => {
  it('show the relationships with their events and the religions over time', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, shown: card } = await walkToFavouriteCard(session, at)
    let shown = card
    const step = async (point: Point, name: string) => {
      x11.clickAt(main, point.x, point.y)
      shown = await untilChangedFrom(main, shown, name)
    }
    const scroll = async (spot: Point, notches: number, name: string) => {
      x11.scrollAt(main, spot.x, spot.y, notches)
      shown = await untilChangedFrom(main, shown, name)
    }
    await step(at.Huwelijk, 'card-marriage')
    await scroll(at.marriageHeading, 15, 'card-marriage-end')
    // Back up to the tab strip, which scrolls with the card: more notches than down, so
    // the card surely stands at its top again, where the tabs were measured.
    await scroll(at.marriageHeading, -40, 'card-marriage-top')
    await step(at.Religie, 'card-religion')
    await scroll(at.religionHeading, 15, 'card-religion-end')
  })
})
