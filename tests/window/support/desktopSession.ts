// The program in its real window on the test's virtual display, with a home of its
// own: starting and stopping it, and screenshots taken once the web view has settled.
// The folders are cleared when the file's tests pass and kept when one fails.
import { spawn, type ChildProcess } from 'node:child_process'
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createInterface } from 'node:readline'
import type { Locator } from 'playwright-core'
import { afterAll, expect, onTestFailed } from 'vitest'
import { binaryPath } from '../../support/backend'
import * as x11 from '../../support/x11'
import { markTourGoneThrough } from './tourGoneThrough'

export const windowTitle = 'Verdalin'
/** The main window's inner size on a first start. */
export const viewport = { width: 1440, height: 900 }
/** Screenshots worth a look are copied here when it is set. */
const keepScreens = process.env.VERDALIN_SCREENSHOTS

export interface Point {
  x: number
  y: number
}

export async function boxOf(locator: Locator): Promise<x11.Area> {
  const box = await locator.boundingBox()
  if (!box) throw new Error('nothing to click there')
  return box
}

export const centre = (box: x11.Area): Point => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 })

export async function centreOf(locator: Locator): Promise<Point> {
  return centre(await boxOf(locator))
}

export const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms))

/** The program's environment for a person whose home folder is `home`. */
export function environmentFor(home: string): NodeJS.ProcessEnv {
  return {
    ...process.env,
    HOME: home,
    XDG_DATA_HOME: join(home, '.local/share'),
    XDG_STATE_HOME: join(home, '.local/state'),
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_CACHE_HOME: join(home, '.cache'),
    // The web view's helper processes outlive the program by a moment while they write
    // their shader cache, which then races the removal of the test's folders.
    MESA_SHADER_CACHE_DISABLE: 'true',
    // The update check at start stays on this machine: nothing listens there.
    VERDALIN_TEST_UPDATE_ROUTE: '127.0.0.1:9',
  }
}

export function desktopSession() {
  const root = mkdtempSync(join(tmpdir(), 'verdalin-window-'))
  const home = join(root, 'home')
  // A blinking caret in a focused field would keep the window from ever looking settled.
  mkdirSync(join(home, '.config/gtk-3.0'), { recursive: true })
  writeFileSync(join(home, '.config/gtk-3.0/settings.ini'), '[Settings]\ngtk-cursor-blink=false\n')
  const shots = mkdtempSync(join(tmpdir(), 'verdalin-shots-'))
  /** What the program wrote, kept beside the screenshots for a failure's reader. */
  const programLog = join(shots, 'program.log')
  let running: ChildProcess | undefined
  let failed = false
  let shotCount = 0

  function shoot(window: string, name: string): string {
    const file = join(shots, `${String(++shotCount).padStart(2, '0')}-${name}.ppm`)
    x11.screenshot(window, file)
    if (keepScreens) {
      mkdirSync(keepScreens, { recursive: true })
      x11.asPng(file, join(keepScreens, `window-${name}.png`))
    }
    return file
  }

  /** Starts the program for a user who has been through the tour; gives its main window once the page has booted and painted. */
  async function startWindow(environment = environmentFor(home)): Promise<string> {
    markTourGoneThrough(environment.XDG_STATE_HOME ?? join(home, '.local/state'))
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
    await expect.poll(() => x11.windowsTitled(windowTitle).length, { timeout: 30_000 }).toBe(1)
    const window = x11.windowsTitled(windowTitle)[0]!
    // The page has booted before the web view first paints it; on a busy machine that first
    // paint can take half a minute.
    await expect.poll(() => x11.isBlank(shoot(window, 'first-paint')), { timeout: 90_000, interval: 500 }).toBe(false)
    return window
  }

  /** Ends the program; one that does not go within 20 seconds (a modal chooser, a hung page) is killed, so no window outlives its test. */
  async function stopWindow(): Promise<void> {
    const child = running
    if (!child || child.exitCode !== null || child.signalCode !== null) return
    const exited = new Promise((resolve) => child.once('exit', resolve))
    child.kill('SIGTERM')
    const timer = setTimeout(() => child.kill('SIGKILL'), 20_000)
    await exited
    clearTimeout(timer)
  }

  /** The exit code of the running program once it has ended by itself, or a failure after `limitMs`. */
  function exited(limitMs: number): Promise<number | null> {
    const child = running!
    if (child.exitCode !== null) return Promise.resolve(child.exitCode)
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`the program did not end within ${limitMs} ms`)), limitMs)
      child.once('exit', (code) => {
        clearTimeout(timer)
        resolve(code)
      })
    })
  }

  /** Sends the running program a signal. */
  function signal(name: NodeJS.Signals): void {
    running!.kill(name)
  }

  /** A copy of the home folder as it is now, so each run can start from the same state. */
  function copyOfHome(name: string): string {
    const copy = join(root, name)
    cpSync(home, copy, { recursive: true })
    return copy
  }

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

  /** Waits until the window, settled, looks different from an earlier screenshot, or in `area` alone when given. */
  async function untilChangedFrom(window: string, earlier: string, name: string, area?: x11.Area): Promise<string> {
    for (let tries = 0; tries < 20; tries++) {
      const latest = await settled(window, name)
      if (x11.difference(earlier, latest, area) > 0.01) return latest
      await pause(500)
    }
    throw new Error(`the window did not change: ${name}`)
  }

  /**
   * Clicks into a text field, `field` its box as measured in Chromium, and waits until it shows its focus
   * (ring and caret); gives the settled look. The web view hands the page a click only once the pointer's
   * earlier moves have been answered, while keys go at once: on a busy machine keys typed straight after
   * the click reach whatever held the focus before. The window gets the keyboard focus first, as typing
   * would give it: an unfocused web view shows neither ring nor caret. The field also changes under the
   * passing pointer, so a change counts only once it holds in the settled look, the pointer gone to the
   * screen's corner.
   */
  async function clickIntoField(window: string, field: x11.Area, name: string): Promise<string> {
    // The ring lies outside the box, and the web view's layout can stand a pixel or two off Chromium's.
    const around = { x: Math.round(field.x) - 6, y: Math.round(field.y) - 6, width: Math.round(field.width) + 12, height: Math.round(field.height) + 12 }
    x11.focusWindow(window)
    const before = await settled(window, `${name}-before`)
    const { x, y } = centre(field)
    x11.clickAt(window, x, y)
    for (let tries = 0; tries < 5; tries++) {
      await expect.poll(() => x11.difference(before, shoot(window, name), around), { timeout: 30_000, interval: 300 }).toBeGreaterThan(0.01)
      const still = await settled(window, name)
      if (x11.difference(before, still, around) > 0.01) return still
    }
    throw new Error(`the field did not take the focus: ${name}`)
  }

  /**
   * Starts the program, waits for its start screen and opens the tree listed at `recent`;
   * gives the window and its first settled look at the open tree.
   */
  async function openRecentTree(recent: Point, name = 'tree-open', environment = environmentFor(home)): Promise<{ main: string; opened: string }> {
    const main = await startWindow(environment)
    const start = await settled(main, 'start-screen')
    x11.clickAt(main, recent.x, recent.y)
    return { main, opened: await untilChangedFrom(main, start, name) }
  }

  /** Call first in each test, so a failure keeps the folders. */
  function keepOnFailure(): void {
    onTestFailed(() => {
      failed = true
    })
  }

  afterAll(async () => {
    await stopWindow()
    if (failed) {
      for (const shot of readdirSync(shots).filter((name) => name.endsWith('.ppm'))) x11.asPng(join(shots, shot), join(shots, shot.replace(/\.ppm$/, '.png')))
      console.log(`screenshots and the program's log are kept in ${shots}`)
      return
    }
    // The web view's helper processes can still be writing their caches for a moment after the program ends.
    for (const folder of [root, shots]) {
      try {
        rmSync(folder, { recursive: true, force: true, maxRetries: 20, retryDelay: 200 })
      } catch (failure) {
        console.warn(`could not remove ${folder}: ${(failure as Error).message}`)
      }
    }
  })

  return { home, copyOfHome, startWindow, openRecentTree, stopWindow, exited, signal, shoot, settled, untilChangedFrom, clickIntoField, keepOnFailure }
}
