// The issues panel and the rule settings in the real desktop window on a virtual
// display, on a tree with findings: each drawn (not blank, different from the screen
// before), the rules opened from the Tools menu and the issues brought back from it. Where to click is measured in Chromium on the
// same page at the window's size. VERDALIN_SCREENSHOTS=<folder> keeps the screenshots.
import { spawn, type ChildProcess } from 'node:child_process'
import { copyFileSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createInterface } from 'node:readline'
import type { Locator } from 'playwright-core'
import { afterAll, describe, expect, it } from 'vitest'
import { createTreeFromStart } from '../e2e/support/newTree'
import { openMainPage } from '../e2e/support/page'
import { seedTree, type Statement } from '../e2e/support/treeData'
import { binaryPath, startBackend } from '../support/backend'
import { launchChromium } from '../support/browser'
import * as x11 from '../support/x11'

const viewport = { width: 1440, height: 900 }
const keepScreens = process.env.VERDALIN_SCREENSHOTS
const home = mkdtempSync(join(tmpdir(), 'verdalin-checks-'))
const shots = mkdtempSync(join(tmpdir(), 'verdalin-checks-shots-'))
const environment = {
  ...process.env,
  HOME: home,
  XDG_DATA_HOME: join(home, '.local/share'),
  XDG_STATE_HOME: join(home, '.local/state'),
  XDG_CONFIG_HOME: join(home, '.config'),
  XDG_CACHE_HOME: join(home, '.cache'),
}
const stamp = '2026-01-01T00:00:00Z'

function person(id: string, given: string, sex: string, facts: Record<string, string>): Statement[] {
  return [
    ['INSERT INTO persons (id, sex, created_at, updated_at) VALUES (?, ?, ?, ?)', [id, sex, stamp, stamp]],
    ['INSERT INTO names (id, person_id, is_primary, given, surname) VALUES (?, ?, 1, ?, ?)', [`${id}-name`, id, given, 'Hoekstra']],
    ...Object.entries(facts).map(([type, date]): Statement => [
      "INSERT INTO facts (id, owner_type, owner_id, type, date_kind, date1, created_at, updated_at) VALUES (?, 'person', ?, ?, 'exact', ?, ?, ?)",
      [`${id}-${type}`, id, type, date, stamp, stamp],
    ]),
  ]
}

async function centreOf(locator: Locator) {
  const box = await locator.boundingBox()
  if (!box) throw new Error('nothing to click')
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 }
}

/** Makes the tree with findings in serve mode and measures where the window's controls will be. */
async function prepare() {
  const backend = await startBackend({ home })
  const browser = await launchChromium()
  try {
    const { page } = await openMainPage(browser, backend)
    await page.setViewportSize(viewport)
    await createTreeFromStart(page, backend, join(home, 'Documents'), 'Familie Hoekstra')
    await page.locator('.dockview-theme-verdalin').waitFor()
    await seedTree(page, [
      ...person('p1', 'Jan', 'M', { BIRT: '1901-01-01', DEAT: '1900-01-01' }),
      ...person('p2', 'Anna', 'F', { BIRT: '1895-01-01' }),
      ...person('p3', 'Piet', 'M', { BIRT: '1900-06-01' }),
      ...person('p4', 'Klaas', 'M', { BIRT: '1700-01-01', DEAT: '1850-01-01', OCCU: '2999-01-01' }),
      ['INSERT INTO parent_child (id, child_id, parent_id, type) VALUES (?, ?, ?, ?)', ['pc1', 'p3', 'p2', 'biological']],
    ])
    await page.getByRole('button', { name: 'Bestand', exact: true }).click()
    await page.getByRole('menuitem', { name: 'Stamboom sluiten' }).click()
    const recent = page.getByRole('button', { name: /Familie Hoekstra\.verdalin/ })
    const points = { recent: await centreOf(recent) }
    await recent.click()
    await page.locator('.dockview-theme-verdalin').waitFor()
    const tools = page.getByRole('button', { name: 'Extra', exact: true })
    const toolsMenu = await centreOf(tools)
    await tools.click()
    const issues = await centreOf(page.getByRole('menuitem', { name: 'Controles', exact: true }))
    const rules = await centreOf(page.getByRole('menuitem', { name: 'Regels', exact: true }))
    await page.keyboard.press('Escape')
    return { ...points, toolsMenu, issues, rules }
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
      if (line.includes('page booted')) {
        clearTimeout(timer)
        resolve()
      }
    })
  })
  await expect.poll(() => x11.windowsTitled('Verdalin').length, { timeout: 10_000 }).toBe(1)
  return x11.windowsTitled('Verdalin')[0]!
}

afterAll(async () => {
  const child = running
  if (child && child.exitCode === null) {
    const exited = new Promise((resolve) => child.once('exit', resolve))
    child.kill('SIGTERM')
    await exited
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

/** A screenshot once the window has stopped changing and looks different from `earlier`. */
async function changedFrom(window: string, earlier: string | null, name: string): Promise<string> {
  let previous = shoot(window, name)
  for (let tries = 0; tries < 60; tries++) {
    await pause(700)
    const latest = shoot(window, name)
    const still = x11.difference(previous, latest) < 0.002
    previous = latest
    if (still && !x11.isBlank(latest) && (earlier === null || x11.difference(earlier, latest) > 0.005)) return latest
  }
  throw new Error(`the window did not settle on something new: ${name}`)
}

describe('checks in the desktop window', () => {
  it('show the issues panel and the rule settings', async () => {
    const at = await prepare()
    const window = await startWindow()
    const start = await changedFrom(window, null, 'start-screen')
    // The data-entry workspace shows the issues panel, which checks the tree it opens.
    x11.clickAt(window, at.recent.x, at.recent.y)
    const issues = await changedFrom(window, start, 'issues-panel')
    x11.clickAt(window, at.toolsMenu.x, at.toolsMenu.y)
    await pause(500)
    x11.clickAt(window, at.rules.x, at.rules.y)
    const rules = await changedFrom(window, issues, 'rule-settings')
    x11.clickAt(window, at.toolsMenu.x, at.toolsMenu.y)
    await pause(500)
    x11.clickAt(window, at.issues.x, at.issues.y)
    await changedFrom(window, rules, 'issues-again')
  })
})
