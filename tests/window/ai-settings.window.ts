// The AI page of the settings window in the real desktop window on a virtual display:
// opened with its shortcut, AI switched on there, and OpenAI chosen as the
// connection; each step drawn and different from the one before. Where to click is
// measured in Chromium on the same page at the window's size.
// VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'

const session = desktopSession()

async function prepare() {
  return inServedPage(session.home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(session.home, 'Documents'), 'Familie Visser')
    await page.locator('.dockview-theme-verdalin').waitFor()
    const recent = await reopenFromRecentList(page, 'Familie Visser')

    await page.keyboard.press('Control+,')
    const aiPage = page.locator('[data-tour=settings-window] nav').getByRole('button', { name: 'AI', exact: true })
    const aiNav = await centreOf(aiPage)
    await aiPage.click()
    const globalSwitch = page.getByLabel('AI gebruiken in Verdalin')
    const global = await centreOf(globalSwitch)
    await globalSwitch.check()
    // The first cards below the open one are what the window shows without scrolling.
    const openai = await centreOf(page.locator('[data-connection=openai]').getByRole('radio'))
    return { recent, aiNav, global, openai }
  })
}

/** A screenshot once the window has stopped changing and looks clearly different from `earlier`. */
async function changedFrom(window: string, earlier: string, name: string): Promise<string> {
  let previous = session.shoot(window, name)
  for (let tries = 0; tries < 60; tries++) {
    await pause(700)
    const latest = session.shoot(window, name)
    const still = x11.difference(previous, latest) < 0.002
    previous = latest
    if (still && !x11.isBlank(latest) && x11.difference(earlier, latest) > 0.005) return latest
  }
  throw new Error(`the window did not settle on something new: ${name}`)
}

async function clickAndSettle(window: string, at: Point, earlier: string, name: string): Promise<string> {
  x11.clickAt(window, at.x, at.y)
  return changedFrom(window, earlier, name)
}

describe('the AI settings page in the desktop window', () => {
  it('switches AI on and shows the chosen connection', async () => {
    const at = await prepare()
    session.keepOnFailure()
    const { main, opened } = await session.openRecentTree(at.recent)
    x11.pressKeys(main, 'ctrl+comma')
    const settings = await changedFrom(main, opened, 'settings')
    const aiOff = await clickAndSettle(main, at.aiNav, settings, 'ai-settings-off')
    const aiOn = await clickAndSettle(main, at.global, aiOff, 'ai-settings-on')
    const openai = await clickAndSettle(main, at.openai, aiOn, 'ai-settings-openai')
    expect(x11.difference(openai, aiOn)).toBeGreaterThan(0.005)
  })
})
