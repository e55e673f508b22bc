// The import wizard in the real desktop window on a virtual display: from the start
// screen through the system's file chooser to the preview and the options. Where to
// click is measured in Chromium on the same page at the window's size.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process'
import { appendFileSync, copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createInterface } from 'node:readline'
import type { Page } from 'playwright-core'
import { afterAll, describe, expect, it, onTestFailed } from 'vitest'
import { CORPORA } from '../../frontend/exchange/testing/corpora'
import { openMainPage, queueDialogAnswers } from '../e2e/support/page'
import { binaryPath, startBackend } from '../support/backend'
import { launchChromium } from '../support/browser'
import * as x11 from '../support/x11'

const windowTitle = 'Verdalin'
const viewport = { width: 1440, height: 900 }
const keepScreens = process.env.VERDALIN_SCREENSHOTS

const home = mkdtempSync(join(tmpdir(), 'verdalin-window-'))
const shots = mkdtempSync(join(tmpdir(), 'verdalin-shots-'))
const documents = join(home, 'Documents')
const gedcomFile = join(documents, 'willis.ged')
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

async function centreOf(page: Page, testId: string): Promise<Point> {
  const box = await page.getByTestId(testId).boundingBox()
  if (!box) throw new Error(`nothing to click: ${testId}`)
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 }
}

/** Walks the wizard once in serve mode, measuring where each control sits. */
async function prepare() {
  const backend = await startBackend({ home })
  const browser = await launchChromium()
  try {
    const { page } = await openMainPage(browser, backend)
    await page.setViewportSize(viewport)
    const points: Record<string, Point> = { start: await centreOf(page, 'start-import') }
    await page.getByTestId('start-import').click()
    points.choose = await centreOf(page, 'import-choose')
    await queueDialogAnswers(backend, [gedcomFile])
    await page.getByTestId('import-choose').click()
    await page.getByTestId('import-step-preview').waitFor()
    points.next = await centreOf(page, 'import-next')
    await page.getByTestId('import-next').click()
    points.run = await centreOf(page, 'import-run')
    return points
  } finally {
    await browser.close()
    await backend.stop()
  }
}

let running: ChildProcess | undefined

async function startWindow(): Promise<string> {
  const child = spawn(binaryPath, [], { env: environment, stdio: ['ignore', 'pipe', 'inherit'] })
  running = child
  await new Promise<void>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the page did not boot within a minute')), 60_000)
    child.once('exit', (code) => reject(new Error(`the program ended with ${code} before the page booted`)))
    createInterface({ input: child.stdout! }).on('line', (line) => {
      appendFileSync(join(shots, 'program.log'), `${line}\n`)
      if (line.includes('page booted')) {
        clearTimeout(timer)
        resolve()
      }
    })
  })
  await expect.poll(() => x11.windowsTitled(windowTitle).length, { timeout: 10_000 }).toBe(1)
  const window = x11.windowsTitled(windowTitle)[0]!
  await expect.poll(() => x11.isBlank(shoot(window, 'first-paint')), { timeout: 30_000, interval: 500 }).toBe(false)
  return window
}

let failed = false
afterAll(async () => {
  const child = running
  if (child && child.exitCode === null) {
    const exited = new Promise((resolve) => child.once('exit', resolve))
    child.kill('SIGTERM')
    await exited
  }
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

async function settled(window: string, name: string): Promise<string> {
  let earlier = shoot(window, name)
  let still = 0
  for (let tries = 0; tries < 60 && still < 4; tries++) {
    await pause(500)
    const latest = shoot(window, name)
    still = x11.difference(earlier, latest) < 0.002 ? still + 1 : 0
    earlier = latest
  }
  return earlier
}

async function untilChangedFrom(window: string, earlier: string, name: string): Promise<string> {
  for (let tries = 0; tries < 40; tries++) {
    const latest = await settled(window, name)
    if (x11.difference(earlier, latest) > 0.01) return latest
    await pause(500)
  }
  throw new Error(`the window did not change: ${name}`)
}

/** Answers the system's file chooser titled `title` by typing the path into its location field. */
async function answerChooser(title: string, path: string): Promise<void> {
  await expect.poll(() => x11.windowsTitled(title).length, { timeout: 15_000 }).toBe(1)
  const chooser = x11.windowsTitled(title)[0]!
  await pause(1000)
  x11.pressKeys(chooser, 'ctrl+l')
  execFileSync('xdotool', ['type', '--window', chooser, '--delay', '20', path])
  await pause(1000)
  x11.pressKeys(chooser, 'Return')
  await expect.poll(() => x11.windowsTitled(title).length, { timeout: 15_000 }).toBe(0)
}

describe.skipIf(!CORPORA)('the import wizard in the desktop window', () => {
  it('leads from the start screen through the system file chooser to the preview and the options', async () => {
    onTestFailed(() => {
      failed = true
    })
    mkdirSync(documents, { recursive: true })
    copyFileSync(join(CORPORA, 'gedcom55', 'willis.ged'), gedcomFile)
    const at = await prepare()
    const main = await startWindow()
    const start = await settled(main, 'start-screen')

    x11.clickAt(main, at.start.x, at.start.y)
    const fileStep = await untilChangedFrom(main, start, 'import-file')
    x11.clickAt(main, at.choose.x, at.choose.y)
    await answerChooser('Bestand kiezen…', gedcomFile)
    const preview = await untilChangedFrom(main, fileStep, 'import-preview')
    x11.clickAt(main, at.next.x, at.next.y)
    const options = await untilChangedFrom(main, preview, 'import-options')
    // Without a folder the run button marks what is missing and writes nothing.
    x11.clickAt(main, at.run.x, at.run.y)
    await untilChangedFrom(main, options, 'import-options-missing')
  })
})
