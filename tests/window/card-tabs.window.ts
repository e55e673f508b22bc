// The person card's sources, media and notes tabs and the facts in the real desktop
// window, on a favourite person with citations, links, pictures, notes and facts. Where
// to click is measured in Chromium on the same page at the window's size.
import { join } from 'node:path'
import type { Page } from 'playwright-core'
import { describe, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { gradientPng } from '../e2e/support/pngFile'
import { citation, fact, person, seedTree, source } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, untilChangedFrom, keepOnFailure } = session
const tabs = ['Persoon', 'Bronnen', 'Media', 'Notities', 'Diversen'] as const

const fetched = '2026-01-01T00:00:00Z'
const rows = [
  ...person('p1', 'Jan', 'Hoekstra'),
  ["UPDATE names SET nickname = 'Jantje', patronymic = 'Pieters' WHERE person_id = 'p1'"],
  ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["p1"]']],
  fact('b1', 'person', 'p1', 'BIRT'),
  ["UPDATE facts SET date_kind = 'exact', date1 = '1850-03-12', certainty = 2 WHERE id = 'b1'"],
  [
    "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, sort_order, created_at, updated_at) VALUES ('d1', 'person', 'p1', 'DEAT', 'exact', '1921-11-02', 1, ?, ?)",
    [fetched, fetched],
  ],
  [
    "INSERT INTO facts (id, owner_type, owner_id, type, description, date_kind, date1, sort_order, created_at, updated_at) VALUES ('o1', 'person', 'p1', 'OCCU', 'Schipper op de Dokkumer Ee', 'exact', '1880', 2, ?, ?)",
    [fetched, fetched],
  ],
  ['INSERT INTO todos (id, person_id, text, priority, created_at) VALUES (?, ?, ?, ?, ?)', ['t1', 'p1', 'Bevolkingsregister Dokkum 1880–1890 nakijken', 0, fetched]],
  fact('r1', 'person', 'p1', 'RESI'),
  ['INSERT INTO fact_participants (id, fact_id, name_text, role, sort_order) VALUES (?, ?, ?, ?, ?)', ['fp1', 'r1', 'Klaas de Vries', 'witness', 0]],
  source('s1', 'BS Geboorte Dokkum', { author: 'Gemeente Dokkum' }),
  source('s2', 'Doopboek Dokkum'),
  citation('c1', 's1', 'person', 'p1', 0, '12'),
  citation('c2', 's2', 'fact', 'b1', 0, '7'),
  citation('c3', 's1', 'fact', 'r1', 0, '3'),
  [
    'INSERT INTO links (id, target_type, target_id, url, title, description, provider, fetched_at, status, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
    ['l1', 'person', 'p1', 'https://www.openarchieven.nl/x', 'Doopinschrijving Jan Hoekstra', 'Doop in Dokkum, vader Pieter Hoekstra', 'openarch', fetched, 200, 0],
  ],
  ['INSERT INTO links (id, target_type, target_id, url, fetched_at, status, sort_order) VALUES (?, ?, ?, ?, ?, ?, ?)', ['l2', 'person', 'p1', 'https://example.org/weg', fetched, 404, 1]],
  [
    'INSERT INTO notes (id, target_type, target_id, field, text, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    ['n1', 'person', 'p1', null, 'Zie https://example.org/akte voor de akte.', 0, fetched, fetched],
  ],
] as Parameters<typeof seedTree>[1]

/** Links two pictures to the person through the page's media store, as a drop does. */
async function attachPictures(page: Page): Promise<void> {
  const pictures = [gradientPng(160, 120, 1), gradientPng(120, 160, 5)].map((bytes) => bytes.toString('base64'))
  await page.evaluate((data) => {
    const files = data.map((base64, index) => new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], `foto-${index + 1}.png`, { type: 'image/png' }))
    return (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('media').attachPasted(files, { type: 'person', id: 'p1' })
  }, pictures)
}

/** Makes the tree in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await seedTree(page, rows)
    await attachPictures(page)
    const points = await measureFavouriteCard(page, 'Familie Hoekstra', /Jan Hoekstra/, tabs)
    // The other facts stand at the foot of the person tab: measured with the card scrolled to its end.
    const firstFact = page.locator('[data-fact-row]').first()
    await firstFact.evaluate((row) => {
      let box = row.parentElement
      while (box && !['auto', 'scroll'].includes(getComputedStyle(box).overflowY)) box = box.parentElement
      if (box) box.scrollTop = box.scrollHeight
    })
    points.firstFact = await centreOf(firstFact)
    return points
  })
}

describe('the person card tabs in the desktop window', () => {
  it('show the sources, media and notes of a person, and the person tab with its facts', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, shown: card } = await walkToFavouriteCard(session, at)
    let shown = card
    const step = async (point: Point, name: string) => {
      x11.clickAt(main, point.x, point.y)
      shown = await untilChangedFrom(main, shown, name)
    }
    for (const tab of ['Bronnen', 'Media', 'Notities', 'Diversen', 'Persoon'] as const) await step(at[tab], `card-${tab.toLowerCase()}`)
    // Scrolled to its end the tab shows the other facts closed; a click opens the first.
    x11.scrollAt(main, at.firstFact.x, at.firstFact.y, 30)
    shown = await untilChangedFrom(main, shown, 'card-other-facts')
    await step(at.firstFact, 'card-fact-open')
  })
})
