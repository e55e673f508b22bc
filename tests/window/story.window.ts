// The life story tab of the person card in the real desktop window: a draft with its
// flagged sentence and references, the saved story below it, and a reference opened.
// AI is switched on for the tree in Chromium and for the user in the web view's own
// local storage. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { fact, person, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { switchAiOnForUser } from './support/aiForUser'
import { centreOf, desktopSession, type Point } from './support/desktopSession'
import { measureFavouriteCard, walkToFavouriteCard } from './support/favouriteCard'
import { inServedPage } from './support/servePage'

const session = desktopSession()
const { home, startWindow, stopWindow, settled, untilChangedFrom, keepOnFailure } = session

const stamp = '2026-12-17T09:00:00Z'
const draftText = [
  'Gegenereerd door Claude Sonnet 5.5 op 17 december 2026; niet geverifieerd.',
  'Jan Hoekstra werd op 12 maart 1850 geboren in Dokkum. [F1] Hij was schipper op de Dokkumer Ee. [F3]',
  'In 1918 heerste de Spaanse griep. [H1] Hij overleed op 2 november 1921 in Leeuwarden. [F2] [zonder onderbouwing]',
  'Onbekend: Zijn ouders zijn niet bekend.',
  'Historische context komt uit een niet-geverifieerde lijst.',
  [
    'Verwijzingen:',
    '[F1] Geboorte, 12 maart 1850, Dokkum, Friesland. Bron: BS Geboorte Dokkum, 12',
    '[F2] Overlijden, 2 november 1921. Geen bron',
    '[F3] Beroep (Schipper op de Dokkumer Ee). Geen bron',
    '[H1] Spaanse griep (1918–1919); historische context, niet geverifieerd',
  ].join('\n'),
].join('\n\n')
const savedText = 'Jan Hoekstra werd in 1850 geboren. [F1]\n\nVerwijzingen:\n[F1] Geboorte, 12 maart 1850. Geen bron'

const rows = [
  ...person('p1', 'Jan', 'Hoekstra'),
  ['INSERT INTO meta (key, value) VALUES (?, ?)', ['favorite_person_ids', '["p1"]']],
  fact('b1', 'person', 'p1', 'BIRT'),
  ["UPDATE facts SET date_kind = 'exact', date1 = '1850-03-12' WHERE id = 'b1'"],
  [
    'INSERT INTO notes (id, target_type, target_id, field, text, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    ['n1', 'person', 'p1', 'ai:story', savedText, 0, stamp, stamp],
  ],
  [
    "INSERT INTO ai_proposals (id, kind, target_type, target_id, payload_json, evidence_json, confidence, status, created_at) VALUES (?, 'story', 'person', 'p1', ?, ?, 0.75, 'open', ?)",
    ['sp1', JSON.stringify({ personId: 'p1', text: draftText, options: {} }), JSON.stringify({ flagged: 1 }), stamp],
  ],
] as Parameters<typeof seedTree>[1]

async function prepare(): Promise<Record<string, Point>> {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await seedTree(page, rows)
    await page.evaluate(async () => {
      const ai = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai')
      ai.globalEnabled = true
      await ai.setTreeEnabled(true)
    })
    const points = await measureFavouriteCard(page, 'Familie Hoekstra', /Jan Hoekstra/, ['Levensverhaal'])
    await page.getByRole('tab', { name: 'Levensverhaal' }).click()
    points.reference = await centreOf(page.locator('[data-testid=story-draft]').getByRole('button', { name: 'Verwijzing F1 tonen' }))
    return points
  })
}

describe('the life story tab in the desktop window', () => {
  it('shows the draft with its marks and references, the saved story, and an opened reference', async () => {
    keepOnFailure()
    const at = await prepare()
    await settled(await startWindow(), 'first-start')
    await stopWindow()
    switchAiOnForUser(home)

    const { main, shown: card } = await walkToFavouriteCard(session, at)
    x11.clickAt(main, at.Levensverhaal.x, at.Levensverhaal.y)
    const story = await untilChangedFrom(main, card, 'story-tab')
    x11.clickAt(main, at.reference.x, at.reference.y)
    const opened = await untilChangedFrom(main, story, 'story-reference')
    expect(x11.difference(opened, story)).toBeGreaterThan(0.001)
  })
})
