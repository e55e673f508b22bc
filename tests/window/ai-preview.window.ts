// The payload preview in the real desktop window on a virtual display: a sentence in
// the search panel's plain-language form opens the preview of what would be sent.
// AI is switched on for the tree in Chromium and for the user in the web view's own
// local storage. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { switchAiOnForUser } from './support/aiForUser'
import { boxOf, centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { openQueryMode } from './support/searchPanel'
import { inServedPage } from './support/servePage'

const { home, startWindow, stopWindow, openRecentTree, settled, untilChangedFrom, clickIntoField, keepOnFailure } = desktopSession()

async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Bakker')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [...person('anna', 'Anna', 'Bakker'), ...person('jan', 'Jan', 'Bakker')])
    await page.evaluate(async () => {
      const ai = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai')
      ai.globalEnabled = true
      await ai.setTreeEnabled(true)
    })
    const recent = await reopenFromRecentList(page, 'Familie Bakker')
    const { panel, mode } = await openQueryMode(page)
    const sentence = await boxOf(panel.getByRole('textbox', { name: 'Zoeken in gewone taal' }))
    const translate = await centreOf(panel.getByRole('button', { name: 'Vertaal naar zoekopdracht' }))
    return { recent, mode, sentence, translate }
  })
}

describe('the payload preview in the desktop window', () => {
  it('shows the sentence that would be sent', async () => {
    keepOnFailure()
    const at = await prepare()
    const first = await startWindow()
    await settled(first, 'first-start')
    await stopWindow()
    switchAiOnForUser(home)

    const { main, opened } = await openRecentTree(at.recent)
    x11.pressKeys(main, 'ctrl+f')
    const panel = await untilChangedFrom(main, opened, 'search-panel')
    x11.clickAt(main, at.mode.x, at.mode.y)
    const queryMode = await untilChangedFrom(main, panel, 'query-mode')
    await clickIntoField(main, at.sentence, 'sentence-focused')
    x11.typeText(main, 'alle vrouwen die voor hun twintigste in Friesland trouwden')
    x11.clickAt(main, at.translate.x, at.translate.y)
    const preview = await untilChangedFrom(main, queryMode, 'ai-preview')
    expect(x11.difference(preview, queryMode)).toBeGreaterThan(0.01)
  })
})
