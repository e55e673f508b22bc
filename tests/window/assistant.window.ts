// The help assistant in the real desktop window on a virtual display: opened from the AI
// menu as a window of the workspace, a question answered through a stand-in Claude Code
// program, with the answer's button under it. AI is switched on for the tree in Chromium
// and for the user in the web view's own local storage; where to click is measured in
// Chromium at the window's size. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { jsonLines, standInProgram } from '../../frontend/ai/providers/testing/standInProgram'
import { createTreeFromStart } from '../e2e/support/newTree'
import { person, seedTree } from '../e2e/support/treeData'
import * as x11 from '../support/x11'
import { switchAiOnForUser } from './support/aiForUser'
import { boxOf, centreOf, desktopSession } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()
const { home, startWindow, stopWindow, openRecentTree, settled, untilChangedFrom, clickIntoField, keepOnFailure } = session

const answer = {
  answer: 'De kaart open je via Beeld → Kaart. Daar zie je waar je personen woonden.',
  actions: ['window.map'],
  treeQuery: null,
}

async function prepare(prefs: Record<string, unknown>) {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie de Vries')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, person('jan', 'Jan', 'de Vries'))
    await page.evaluate(async (chosen) => {
      const ai = (document.querySelector('#app') as any).__vue_app__.config.globalProperties.$pinia._s.get('ai')
      Object.assign(ai, chosen)
      await ai.setTreeEnabled(true)
    }, prefs)
    const recent = await reopenFromRecentList(page, 'Familie de Vries')
    const menu = page.getByRole('button', { name: 'AI', exact: true })
    const menuPoint = await centreOf(menu)
    await menu.click()
    await page.getByRole('menuitem', { name: 'Assistent', exact: true }).click()
    const input = await boxOf(page.getByTestId('assistant-input'))
    const send = await centreOf(page.getByTestId('assistant-send'))
    return { recent, menu: menuPoint, input, send }
  })
}

describe('the help assistant in the desktop window', () => {
  it('answers a question in its window with a button to the view it names', async () => {
    keepOnFailure()
    const claude = standInProgram(home, 'claude')
    claude.reply({
      stdout: jsonLines({ type: 'result', subtype: 'success', is_error: false, result: '', structured_output: answer, usage: { input_tokens: 3000, output_tokens: 60 } }),
    })
    const prefs = { globalEnabled: true, connection: 'claudeCli', cliPath: claude.path, assistantMode: 'panel' }
    const at = await prepare(prefs)
    await settled(await startWindow(), 'first-start')
    await stopWindow()
    switchAiOnForUser(home, { connection: 'claudeCli', cliPath: claude.path, assistantMode: 'panel' })

    const { main, opened } = await openRecentTree(at.recent)
    // Typed once the menu shows: a click at the item's measured point misses while a busy machine is still opening it.
    await chooseFromMenuByTyping(session, main, at.menu, 'Assistent', opened, 'assistant-panel')
    const focused = await clickIntoField(main, at.input, 'assistant-input-focused')
    x11.typeText(main, 'Waar is de kaart?')
    const typed = await untilChangedFrom(main, focused, 'assistant-question')
    x11.clickAt(main, at.send.x, at.send.y)
    const answered = await untilChangedFrom(main, typed, 'assistant-answer')
    expect(x11.difference(answered, typed)).toBeGreaterThan(0.001)
    expect(JSON.parse(claude.input()).message.content[0].text).toContain('Waar is de kaart?')
  })
})
