// The archive dialog in the real desktop window: opened from the person card's button, it
// shows the search filled in from the person and the undecided parts of a record taken
// over earlier. Nothing is searched, so nothing leaves the machine. Where to click is
// measured in Chromium on the same page at the window's size.
import { join } from 'node:path'
import { describe, it } from 'vitest'
import { archiveAttribution } from '@/archives/proposals/recordRules'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, place, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { centreOf, desktopSession } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, untilChangedFrom, keepOnFailure } = session

const stamp = '2026-01-01T00:00:00Z'
const vital = (id: string, type: string, date1: string) =>
  [
    "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, place_id, created_at, updated_at) VALUES (?, 'person', 'p1', ?, 'exact', ?, 'lwd', ?, ?)",
    [id, type, date1, stamp, stamp],
  ] as [string, unknown[]]

const record = {
  archive: 'openarchives',
  holder: 'Historisch Centrum Leeuwarden',
  id: 'a1b2',
  url: 'https://www.openarchieven.nl/frl:a1b2',
  type: 'Doop',
  sourceType: 'DTB Dopen',
  date: { year: 1849, month: 3, day: 7 },
  place: 'Leeuwarden',
  reference: 'aktenummer 12',
}
const proposal = (id: string, payload: Record<string, unknown>, explanation: string) =>
  [
    "INSERT INTO ai_proposals (id, run_id, kind, target_type, target_id, payload_json, evidence_json, explanation, status, created_at) VALUES (?, NULL, 'archive', 'person', 'p1', ?, ?, ?, 'open', ?)",
    [
      id,
      JSON.stringify({ personId: 'p1', record, asName: 'Jan Jansen', role: 'Kind', ...payload }),
      JSON.stringify({ recordId: 'a1b2', url: record.url, archive: record.holder, terms: archiveAttribution }),
      explanation,
      stamp,
    ],
  ] as [string, unknown[]]

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Jansen')
    await seedTree(page, [
      ...person('p1', 'Jan', 'Jansen'),
      place('lwd', 'Leeuwarden'),
      vital('birth', 'BIRT', '1849-03-05'),
      vital('death', 'DEAT', '1920-03-11'),
      proposal('x1', { part: 'source' }, 'DTB Dopen, Leeuwarden, 1849'),
      proposal('x2', { part: 'fact', factType: 'BAPM' }, '1849-03-07, Leeuwarden'),
      proposal('x3', { part: 'witness', factType: 'BAPM', witness: 'Anna de Vries' }, 'Getuige'),
      ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["p1"]']],
    ])
    const points = await measureFavouriteCard(page, 'Familie Jansen', /Jan Jansen/, [])
    const button = page.locator('[data-archive-button]')
    points.button = await centreOf(button)
    await button.click()
    await page.locator('[data-archive-part]').nth(2).waitFor()
    return points
  })
}

describe('the archive dialog in the desktop window', () => {
  it('opens from the person card with the search filled in and the parts to decide on', async () => {
    keepOnFailure()
    const at = await prepare()
    const { main, shown: card } = await walkToFavouriteCard(session, at)
    x11.clickAt(main, at.button.x, at.button.y)
    await untilChangedFrom(main, card, 'archive-dialog')
  })
})
