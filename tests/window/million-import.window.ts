// A GEDCOM file of a million persons imported in the real desktop window, from the start
// screen through the system's choosers to the wizard's end, with the time it took and the
// program's peak memory (its own process and the web view's). Takes many minutes and some
// 5 GB, so it runs only when asked: BENCH_MILLION=1 (BENCH_PERSONS=N for another size).
// Run: BENCH_MILLION=1 VERDALIN_SCREENSHOTS=<dir> bash tests/gtk_desktop_window.sh <binary> tests/window/million-import.window.ts
import { execFileSync } from 'node:child_process'
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'
import { queueDialogAnswers } from '../e2e/support/page'
import { writeManyPersonsFile } from '../support/manyPersonsFile'
import * as x11 from '../support/x11'
import { centreOf, desktopSession, pause, type Point } from './support/desktopSession'
import { answerChooser } from './support/fileChooser'
import { inServedPage } from './support/servePage'

const PERSONS = Number(process.env.BENCH_PERSONS ?? 1_000_000)
const session = desktopSession()
const documents = join(session.home, 'Documents')
const treeFolder = join(session.home, 'Bomen')

/** Walks the wizard once in serve mode on a small file, measuring where each control sits. */
function prepare(small: string) {
  return inServedPage(session.home, async ({ page, backend }) => {
    const wizard = page.getByTestId('import-wizard')
    const points: Record<string, Point> = { start: await centreOf(page.getByTestId('start-import')) }
    await page.getByTestId('start-import').click()
    points.choose = await centreOf(wizard.getByTestId('import-choose'))
    await queueDialogAnswers(backend, [small])
    await wizard.getByTestId('import-choose').click()
    await wizard.getByTestId('import-step-preview').waitFor()
    points.next = await centreOf(wizard.getByTestId('import-next'))
    await wizard.getByTestId('import-next').click()
    points.location = await centreOf(wizard.getByTestId('import-choose-location'))
    await queueDialogAnswers(backend, [treeFolder])
    await wizard.getByTestId('import-choose-location').click()
    await wizard.getByText(treeFolder).waitFor()
    points.run = await centreOf(wizard.getByTestId('import-run'))
    return points
  })
}

/** Answers the folder chooser: from the home folder, Return enters the typed folder and its Open button (Alt+O) chooses it, whichever closes it first. */
async function answerFolderChooser(title: string, folder: string): Promise<void> {
  await expect.poll(() => x11.windowsTitled(title).length, { timeout: 15_000 }).toBe(1)
  const chooser = x11.windowsTitled(title)[0]!
  await pause(1000)
  // Out of the recent files first: typed there, a folder is not entered.
  x11.pressKeys(chooser, 'alt+Home')
  await pause(1000)
  x11.pressKeys(chooser, 'ctrl+l')
  x11.pressKeys(chooser, 'ctrl+a')
  execFileSync('xdotool', ['type', '--window', chooser, '--delay', '20', folder])
  await pause(1000)
  for (const keys of ['Return', 'Return', 'alt+o']) {
    if (x11.windowsTitled(title).length === 0) break
    x11.pressKeys(chooser, keys)
    await pause(1500)
  }
  await expect.poll(() => x11.windowsTitled(title).length, { timeout: 15_000 }).toBe(0)
}

function childrenOf(pid: number): number[] {
  try {
    return readdirSync(`/proc/${pid}/task`).flatMap((task) => readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').split(' ').filter(Boolean).map(Number))
  } catch {
    return []
  }
}

function statusOf(pid: number): string {
  try {
    return readFileSync(`/proc/${pid}/status`, 'utf8')
  } catch {
    return ''
  }
}

/** The resident memory of a process and its children in MB, from /proc. */
function residentMegabytes(pid: number): number {
  const own = Number(/VmRSS:\s+(\d+)/.exec(statusOf(pid))?.[1] ?? 0) / 1024
  return own + childrenOf(pid).reduce((sum, child) => sum + residentMegabytes(child), 0)
}

/** Whether the program's web view still runs: WebKit ends it when it fails, and the window then stays as it was. */
function webViewRuns(pid: number): boolean {
  return childrenOf(pid).some((child) => /^Name:\s+WebKitWebProces/m.test(statusOf(child)))
}

/** The memory mappings of the program's web view: the kernel refuses new ones past `vm.max_map_count`. */
function webViewMappings(pid: number): number {
  const views = childrenOf(pid).filter((child) => /^Name:\s+WebKitWebProces/m.test(statusOf(child)))
  return views.reduce((sum, view) => {
    try {
      return sum + readFileSync(`/proc/${view}/maps`, 'utf8').split('\n').length - 1
    } catch {
      return sum
    }
  }, 0)
}

/** The persons of the imported tree that have their list keys: those are made at the commit's end. */
function keyedPersonsInTree(): number {
  const tree = existsSync(treeFolder) ? readdirSync(treeFolder).find((name) => name.endsWith('.verdalin')) : undefined
  if (!tree) return 0
  try {
    const sql = 'SELECT min((SELECT count(*) FROM persons), (SELECT count(*) FROM person_date_keys))'
    return Number(execFileSync('sqlite3', ['-cmd', '.timeout 5000', join(treeFolder, tree, 'tree.sqlite'), sql]).toString().trim())
  } catch {
    return 0
  }
}

describe.skipIf(!process.env.BENCH_MILLION && !process.env.BENCH_PERSONS)('a million persons imported in the desktop window', () => {
  it('leads through the wizard to its end', { timeout: 3_600_000 }, async () => {
    session.keepOnFailure()
    mkdirSync(documents, { recursive: true })
    mkdirSync(treeFolder, { recursive: true })
    const small = join(documents, 'klein.ged')
    writeManyPersonsFile(small, 20)
    const file = join(documents, `many-${PERSONS}.ged`)
    writeManyPersonsFile(file, PERSONS)
    const at = await prepare(small)
    const main = await session.startWindow()
    const pid = Number(execFileSync('xdotool', ['getwindowpid', main]).toString().trim())
    let peak = 0
    let mappings = 0
    const sampler = setInterval(() => {
      peak = Math.max(peak, residentMegabytes(pid))
      mappings = Math.max(mappings, webViewMappings(pid))
    }, 1000)
    try {
      const start = await session.settled(main, 'start-screen')
      x11.clickAt(main, at.start.x, at.start.y)
      const fileStep = await session.untilChangedFrom(main, start, 'import-file')
      const picked = performance.now()
      x11.clickAt(main, at.choose.x, at.choose.y)
      await answerChooser('Bestand kiezen…', file)
      // The analysis of a large file takes a while, the file named and its button busy
      // meanwhile; the preview is much further from the file step (0.075 against 0.033).
      let preview = fileStep
      for (;;) {
        await pause(5000)
        if (!webViewRuns(pid)) throw new Error(`the web view ended during the analysis, its memory at its peak ${Math.round(peak)} MB`)
        const shot = await session.settled(main, 'import-preview').catch(() => null)
        if (shot && x11.difference(fileStep, shot) > 0.05) {
          preview = shot
          break
        }
      }
      const analysed = performance.now() - picked
      x11.clickAt(main, at.next.x, at.next.y)
      const options = await session.untilChangedFrom(main, preview, 'import-options')
      x11.clickAt(main, at.location.x, at.location.y)
      await answerFolderChooser('Kies waar de stamboom komt', treeFolder)
      const located = await session.untilChangedFrom(main, options, 'import-location')
      const run = performance.now()
      x11.clickAt(main, at.run.x, at.run.y)
      // Done once every person is in with their keys and the window has come to rest.
      for (;;) {
        await pause(10_000)
        if (!webViewRuns(pid)) throw new Error(`the web view ended during the commit, its memory at its peak ${Math.round(peak)} MB, ${mappings} mappings`)
        if (keyedPersonsInTree() < PERSONS) continue
        const shot = await session.settled(main, 'import-done').catch(() => null)
        if (shot && x11.difference(located, shot) > 0.01) break
      }
      const committed = performance.now() - run
      console.log(`window-import-${PERSONS}: analysis ${Math.round(analysed)} ms, commit ${Math.round(committed)} ms, file ${Math.round(statSync(file).size / 1e6)} MB, peak ${Math.round(peak)} MB, web view mappings at most ${mappings}`)
    } finally {
      clearInterval(sampler)
    }
  })
})
