// Pop-out groups in the real desktop window on a virtual display: a group moves into a
// window of its own, follows a theme change there, comes back when that window's close
// button is pressed, and a pop-out left on a monitor that is gone comes back at the next
// start. Where to click is measured in Chromium on the same page at the window's size.
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause, windowTitle, type Point } from './support/desktopSession'
import { reopenFromRecentList } from './support/recentTree'
import { inServedPage } from './support/servePage'
import { chooseFromMenuByTyping } from './support/windowMenu'

const session = desktopSession()
const { home, startWindow, stopWindow, shoot, settled, untilChangedFrom, keepOnFailure } = session

/** Makes the tree in serve mode and measures where the window's controls will be. */
async function prepare() {
  return inServedPage(home, async ({ page, backend }) => {
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    const points = { recent: await reopenFromRecentList(page, 'Familie Hoekstra') }
    await page.keyboard.press('Control+Comma')
    await page.locator('[data-tour=settings-window]').waitFor()
    // The settings' own group: the family's has a pop-out button too.
    const settingsGroup = page.locator('.dv-groupview', { has: page.locator('[data-tour=settings-window]') })
    const popOut = await centreOf(settingsGroup.getByRole('button', { name: 'Eigen venster' }))
    const viewMenu = await centreOf(page.getByRole('button', { name: 'Beeld', exact: true }))
    const layoutPage = await centreOf(page.getByRole('button', { name: 'Indeling', exact: true }))
    return { ...points, popOut, viewMenu, layoutPage }
  })
}

/** Opens the pop-out beside the main window, so neither covers the other in screenshots. */
async function popOut(main: string, at: Point): Promise<string> {
  x11.clickAt(main, at.x, at.y)
  await expect.poll(() => popouts(main).length, { timeout: 15_000 }).toBe(1)
  const popout = popouts(main)[0]!
  x11.resizeWindow(popout, 460, 640)
  x11.moveWindow(popout, 1450, 40)
  return popout
}

const popouts = (main: string) => x11.windowsTitled(windowTitle).filter((id) => id !== main)

describe('pop-out groups in the desktop window', () => {
  it('move a group out and back, follow the theme, and come back from a monitor that is gone', async () => {
    keepOnFailure()
    const at = await prepare()

    let main = await startWindow()
    const start = await settled(main, 'start-screen')
    x11.clickAt(main, at.recent.x, at.recent.y)
    const opened = await untilChangedFrom(main, start, 'tree-open')
    x11.pressKeys(main, 'ctrl+comma')
    const settings = await untilChangedFrom(main, opened, 'settings')

    const popout = await popOut(main, at.popOut)
    expect(x11.meanLightness(await settled(popout, 'popout-light'))).toBeGreaterThan(0.6)
    const mainWithoutGroup = await settled(main, 'main-without-group')
    expect(x11.difference(settings, mainWithoutGroup)).toBeGreaterThan(0.01)

    // Typed once the menu shows (a click at a measured point misses while a busy machine is still
    // opening it); the item's first word is enough, and a space would take whichever item has focus.
    await chooseFromMenuByTyping(session, main, at.viewMenu, 'Licht', mainWithoutGroup, 'main-dark')
    await expect.poll(() => x11.meanLightness(shoot(popout, 'popout-dark')), { timeout: 30_000 }).toBeLessThan(0.4)
    const darkPopout = await settled(popout, 'popout-dark')
    expect(x11.meanLightness(darkPopout)).toBeLessThan(0.4)

    // The window's own close button: the group returns to the main window.
    const mainDark = await settled(main, 'main-dark-without-group')
    x11.requestClose(popout)
    await expect.poll(() => popouts(main).length, { timeout: 30_000 }).toBe(0)
    await untilChangedFrom(main, mainDark, 'group-back')

    // Out again, then left where only 50 px of it lie on the one monitor: as good as gone.
    // (A window wholly off the screen paints no frames, so its page would not notice the move.)
    const again = await popOut(main, at.popOut)
    await settled(again, 'popout-again')
    x11.moveWindow(again, 1870, 300)
    // The dock notices the move after a short pause and stores it 600 ms later.
    await pause(3000)
    await stopWindow()

    main = await startWindow()
    const startAgain = await settled(main, 'start-again')
    x11.clickAt(main, at.recent.x, at.recent.y)
    const folded = await untilChangedFrom(main, startAgain, 'folded-back')
    await pause(2000)
    expect(popouts(main)).toEqual([])
    expect(x11.difference(folded, mainDark)).toBeGreaterThan(0.01)
    x11.clickAt(main, at.layoutPage.x, at.layoutPage.y)
    await untilChangedFrom(main, folded, 'layout-page')
  })
})
