// The transcript panel beside a scan in the media viewer of the real desktop window: the
// draft with its uncertain line, the saved transcript and a proposal drawn from it.
// AI is switched on for the tree in Chromium and for the user in the web view's own
// local storage. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { writeScan } from '../e2e/support/scanImage'
import { fact, person, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { switchAiOnForUser } from './support/aiForUser'
import { centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { clickThrough, openFromWindowMenu } from './support/windowMenu'

const { home, startWindow, stopWindow, openRecentTree, settled, untilChangedFrom, keepOnFailure } = desktopSession()

const stamp = '2026-12-17T09:00:00Z'
const header = 'Transcriptie door Claude Sonnet 5.5 op 17 december 2026; hulpmiddel, geen bron. Onzekere regels eindigen op [?].'
const lines = ['Anno 1850 den 12 maart is gedoopt', 'Jan, zoon van Sjoerd Hoekstra, schipper', 'getuige Trijntje Bakker [?]']
const savedText = [header, '', ...lines].join('\n')
const draftText = [header, '', 'Anno 1850 den 12 maart is gedoopt', 'Jan, zoon van Sjoerd Hoekstra, schippe[r]', 'getuige Trijntje Bakker [?]'].join('\n')

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    const documents = join(home, 'Documents')
    await createTreeFromStart(page, backend, documents, 'Familie Hoekstra')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...person('p1', 'Jan', 'Hoekstra'), fact('b1', 'person', 'p1', 'BAPM'), ["UPDATE facts SET date_kind = 'exact', date1 = '1850-03-12' WHERE id = 'b1'"]])
    await writeScan(page, join(documents, 'doop-jan.png'), 1000, 800, lines)
    await page.evaluate(
      (path) => (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('media').attach([path], { type: 'fact', id: 'b1' }),
      join(documents, 'doop-jan.png'),
    )
    const [{ id: mediaId }] = await page.evaluate(() =>
      (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('tree').tree.db.query('SELECT id FROM media'),
    )
    const occupation = { noteId: 't1', mediaId, targetField: 'fact', personId: 'p1', factId: null, value: 'schipper', factType: 'OCCU' }
    await seedTree(page, [
      [
        'INSERT INTO notes (id, target_type, target_id, field, text, sort_order, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
        ['t1', 'media', mediaId, 'ai:transcript', savedText, 0, stamp, stamp],
      ],
      [
        "INSERT INTO ai_proposals (id, kind, target_type, target_id, payload_json, evidence_json, confidence, status, created_at) VALUES ('d1', 'transcript', 'media', ?, ?, ?, 0.67, 'open', ?)",
        [mediaId, JSON.stringify({ mediaId, text: draftText }), JSON.stringify({ mediaId, region: null, tiles: 1, lines: 3, uncertain: 1 }), stamp],
      ],
      [
        "INSERT INTO ai_proposals (id, kind, target_type, target_id, payload_json, evidence_json, confidence, status, created_at) VALUES ('f1', 'transcriptField', 'person', 'p1', ?, ?, 0.9, 'open', ?)",
        [JSON.stringify(occupation), JSON.stringify({ mediaId, region: null, noteId: 't1', fragment: 'schipper', fragmentHash: '0', span: [0, 8] }), stamp],
      ],
    ])
    await page.evaluate(async () => {
      const ai = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai')
      ai.globalEnabled = true
      await ai.setTreeEnabled(true)
    })
    const recent = await reopenFromRecentList(page, 'Familie Hoekstra')
    const menu = await openFromWindowMenu(page, 'Media')
    const thumbnail = await centreOf(page.locator('[data-tour=media-list]').getByRole('button', { name: 'doop-jan.png' }))
    return { recent, menu, thumbnail }
  })
}

describe('the transcript panel in the desktop window', () => {
  it('shows the draft, the saved transcript and its proposal beside the scan', async () => {
    keepOnFailure()
    const at = await prepare()
    await settled(await startWindow(), 'first-start')
    await stopWindow()
    switchAiOnForUser(home)

    const { main, opened } = await openRecentTree(at.recent)
    await clickThrough(main, at.menu)
    const list = await untilChangedFrom(main, opened, 'media-list')
    x11.clickAt(main, at.thumbnail.x, at.thumbnail.y)
    const panel = await untilChangedFrom(main, list, 'transcript-panel')
    expect(x11.difference(panel, list)).toBeGreaterThan(0.01)
  })
})
