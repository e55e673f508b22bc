// Pop-out groups in the real desktop window on a virtual display: a group moves into a
// window of its own, follows a theme change there, comes back when that window's close
// button is pressed, and a pop-out left on a monitor that is gone comes back at the next
// start. Where to click is measured in Chromium on the same page at the window's size.
import { spawn, type ChildProcess } from 'node:child_process'
import { appendFileSync, copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createInterface } from 'node:readline'
import type { Page } from 'playwright-core'
import { afterAll, describe, expect, it, onTestFailed } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { openMainPage } from '../e2e/support/page'
import { binaryPath, startBackend } from '../support/backend'
import { launchChromium } from '../support/browser'
import * as x11 from '../support/x11'

const windowTitle = 'Verdalin'
/** The main window's inner size on a first start. */
const viewport = { width: 1440, height: 900 }
/** Screenshots worth a look are copied here when it is set. */
const keepScreens = process.env.VERDALIN_SCREENSHOTS

const home = mkdtempSync(join(tmpdir(), 'verdalin-window-'))
const shots = mkdtempSync(join(tmpdir(), 'verdalin-shots-'))
const environment = {
  ...process.env,
  HOME: home,
  XDG_DATA_HOME: join(home, '.local/share'),
  XDG_STATE_HOME: join(home, '.local/state'),
  XDG_CONFIG_HOME: join(home, '.config'),
  XDG_CACHE_HOME: join(home, '.cache'),
}

interface Point {
  x: number
  y: number
}

async function centreOf(page: Page, locator: ReturnType<Page['locator']>): Promise<Point> {
  const box = await locator.boundingBox()
  if (!box) throw new Error(`nothing to click on the page at ${page.url()}`)
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 }
}

/** Makes the tree in serve mode and measures where the window's controls will be. */
async function prepare() {
  const backend = await startBackend({ home })
  const browser = await launchChromium()
  try {
    const { page } = await openMainPage(browser, backend)
    await page.setViewportSize(viewport)
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Stamboom sluiten' }).click()
    const recent = page.getByRole('button', { name: /Familie Hoekstra\.verdalin/ })
    const points = { recent: await centreOf(page, recent) }
    await recent.click()
    await page.locator('.dockview-theme-verdalin').waitFor()
    await page.keyboard.press('Control+Comma')
    await page.locator('[data-tour=settings-window]').waitFor()
    const popOut = await centreOf(page, page.getByRole('button', { name: 'Eigen venster' }))
    const viewMenu = page.getByRole('button', { name: 'Beeld', exact: true })
    const viewMenuPoint = await centreOf(page, viewMenu)
    await viewMenu.click()
    const toggleTheme = await centreOf(page, page.getByRole('menuitem', { name: 'Licht/donker wisselen' }))
    await page.keyboard.press('Escape')
    const layoutPage = await centreOf(page, page.getByRole('button', { name: 'Indeling', exact: true }))
    return { ...points, popOut, viewMenu: viewMenuPoint, toggleTheme, layoutPage }
  } finally {
    await browser.close()
    await backend.stop()
  }
}

let running: ChildProcess | undefined
/** What the program wrote, kept beside the screenshots for a failure's reader. */
const programLog = join(shots, 'program.log')

async function startWindow(): Promise<string> {
  const child = spawn(binaryPath, [], { env: environment, stdio: ['ignore', 'pipe', 'inherit'] })
  running = child
  await new Promise<void>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the page did not boot within a minute')), 60_000)
    child.once('exit', (code) => reject(new Error(`the program ended with ${code} before the page booted`)))
    createInterface({ input: child.stdout! }).on('line', (line) => {
      appendFileSync(programLog, `${line}\n`)
      if (line.includes('page booted')) {
        clearTimeout(timer)
        resolve()
      }
    })
  })
  await expect.poll(() => x11.windowsTitled(windowTitle).length, { timeout: 10_000 }).toBe(1)
  const window = x11.windowsTitled(windowTitle)[0]!
  // The page has booted before the web view first paints it.
  await expect.poll(() => x11.isBlank(shoot(window, 'first-paint')), { timeout: 30_000, interval: 500 }).toBe(false)
  return window
}

async function stopWindow(): Promise<void> {
  const child = running
  if (!child || child.exitCode !== null) return
  const exited = new Promise((resolve) => child.once('exit', resolve))
  child.kill('SIGTERM')
  await exited
}

let failed = false

afterAll(async () => {
  await stopWindow()
  if (failed) {
    console.log(`screenshots and the program's log are kept in ${shots}`)
    return
  }
  rmSync(home, { recursive: true, force: true })
  rmSync(shots, { recursive: true, force: true })
})

let shotCount = 0
function shoot(window: string, name: string): string {
  const file = join(shots, `${String(++shotCount).padStart(2, '0')}-${name}.png`)
  x11.screenshot(window, file)
  if (keepScreens) {
    mkdirSync(keepScreens, { recursive: true })
    copyFileSync(file, join(keepScreens, `window-${name}.png`))
  }
  return file
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms))

/** A screenshot once the window has not changed for two seconds: the web view paints in steps. */
async function settled(window: string, name: string): Promise<string> {
  let earlier = shoot(window, name)
  let still = 0
  for (let tries = 0; tries < 60 && still < 4; tries++) {
    await pause(500)
    const latest = shoot(window, name)
    still = x11.difference(earlier, latest) < 0.002 ? still + 1 : 0
    earlier = latest
  }
  if (still < 4) throw new Error(`the window kept changing: ${name}`)
  return earlier
}

/** Waits until the window, settled, looks different from an earlier screenshot. */
async function untilChangedFrom(window: string, earlier: string, name: string): Promise<string> {
  for (let tries = 0; tries < 20; tries++) {
    const latest = await settled(window, name)
    if (x11.difference(earlier, latest) > 0.01) return latest
    await pause(500)
  }
  throw new Error(`the window did not change: ${name}`)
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
    onTestFailed(() => {
      failed = true
    })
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

    x11.clickAt(main, at.viewMenu.x, at.viewMenu.y)
    await pause(500)
    x11.clickAt(main, at.toggleTheme.x, at.toggleTheme.y)
    await expect.poll(() => x11.meanLightness(shoot(popout, 'popout-dark')), { timeout: 10_000 }).toBeLessThan(0.4)
    const darkPopout = await settled(popout, 'popout-dark')
    expect(x11.meanLightness(darkPopout)).toBeLessThan(0.4)

    // The window's own close button: the group returns to the main window.
    const mainDark = await settled(main, 'main-dark-without-group')
    x11.requestClose(popout)
    await expect.poll(() => popouts(main).length, { timeout: 10_000 }).toBe(0)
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
