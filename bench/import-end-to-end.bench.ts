// A whole GEDCOM import as a person does it, in Chromium against serve mode: from
// picking the file to the wizard's "done", with the tree complete and searchable.
// Run: npx vitest bench --run -c vitest.e2e.config.ts bench/import-end-to-end.bench.ts
// (needs build/verdalin with the current front end: make build-test; or the release build
// through VERDALIN_BINARY). BENCH_PERSONS=N measures that one size, BENCH_PERSONS=N,M,…
// those sizes, BENCH_MILLION=1 adds 1,000,000 (a file of 349 MB).
// Prints per size "import-e2e-N: ms" (file pick to done) with its analysis and
// commit phases, the rows the commit wrote per second, the back end's processor time
// during the commit and its peak memory, the page's peak heap (sampled) and its longest
// task, each per phase, and the SQLite floor: the sqlite3 shell writing the finished
// tree's rows, indexes and search index from its dump into an empty file, with the
// import's and the commit's times as multiples of it,
// "channel-rows: N rows/s" for compact inserts of 100,000 rows in batches of 500, one
// after the other, and "channel-stream-rows: N rows/s" for the same rows as an import
// sends them: batches of 5,000 through a write stream, four under way at once.
// Then the imported tree is exported as GEDCOM 5.5.1 through the export dialog: "export-e2e-N"
// from the dialog's button to its report, with the written file's size, and the page's
// processor time during it. BENCH_EXPORT_PROFILE=folder keeps the page's processor profile
// of the export there as export-N.cpuprofile (for Chromium's or any profile viewer), and
// BENCH_EXPORT_KEEP=folder a copy of the written file there as export-N.ged (to compare builds).
// BENCH_EXPORT_ONLY=1 skips the import: the export runs on the benches' person tree
// (kept as persons-uuid7-N with BENCH_TREE_CACHE), opened from the start screen, and prints
// "export-e2e-N-person-tree"; that tree stores no GEDCOM identifiers, so every one is drawn.
// BENCH_TRACE=file.json writes a Chromium trace of the import (the wizard's analysis and
// commit, with the collector's events and sampled stacks) to that file, to read what the
// page's longest tasks were made of, and prints the page's tasks of 150 ms or longer in
// it, each with its collection pauses and the back-end call before it; a task that ends a
// full collection says what started it (the memory reducer's sweep dead array buffers and
// hand pooled pages back on the page's thread) and those two shares. BENCH_TRACE_STACKS=0
// leaves the sampled stacks out: with them the collector's weak callbacks grew, at 200,000
// persons, to a task of 598 ms where a trace without them had none over 170 ms.
// Beside the back end's peak, its peak of own memory and of pages mapped from files (the
// tree's database read through a mapping) are sampled. BENCH_IMPORT_ONLY=1 stops after the
// import's own figures: no SQLite floor, no export, no channel rates (a third of a run at
// 1,000,000).

import { copyFileSync, statSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import type { CDPSession, Page } from 'playwright-core'
import { bench, describe } from 'vitest'
import { openMainPage, queueDialogAnswers } from '../tests/e2e/support/page'
import { useSession } from '../tests/e2e/support/session'
import { openTreeFromStart, personTreeOnDisk } from '../tests/e2e/support/personTree'
import { queryTree } from '../tests/e2e/support/treeData'
import { writeManyPersonsFile } from '../tests/support/manyPersonsFile'
import { benchSizes, runOnce } from './support/benchRun'
import { processCpuMs, processPeakMegabytes, processResidentMegabytes } from './support/processUse'
import { sqliteFloorMs } from './support/sqliteFloor'
import { longTasksOfTrace, taskLine } from './support/traceTasks'

const SIZES = benchSizes()
const session = useSession()
const lines: string[] = []

const backendCpuMs = () => processCpuMs(session.backend.process.pid!)
const backendPeakMegabytes = () => processPeakMegabytes(session.backend.process.pid!)

interface WizardRun {
  analysed: number
  done: number
  commitCpu: number
  /** The longest task of the page in each phase, in ms. */
  analysisTask: number
  commitTask: number
  /** The page's largest heap in each phase, in MB. */
  analysisHeap: number
  commitHeap: number
}

async function importThroughWizard(page: Page, file: string, folder: string, longestTask: () => Promise<number>, peakHeap: () => number): Promise<WizardRun> {
  await page.getByTestId('start-import').click()
  const wizard = page.getByTestId('import-wizard')
  await queueDialogAnswers(session.backend, [file])
  const started = performance.now()
  await wizard.getByTestId('import-choose').click()
  await wizard.getByTestId('import-step-preview').waitFor({ timeout: 600_000 })
  const analysed = performance.now() - started
  const analysisTask = await longestTask()
  const analysisHeap = peakHeap()
  await wizard.getByTestId('import-next').click()
  await queueDialogAnswers(session.backend, [folder])
  await wizard.getByTestId('import-choose-location').click()
  await wizard.getByText(folder).waitFor()
  await longestTask()
  peakHeap()
  const runAt = performance.now()
  const cpuAtRun = backendCpuMs()
  await wizard.getByTestId('import-run').click()
  await wizard.getByTestId('import-step-done').waitFor({ timeout: 600_000 })
  const done = performance.now()
  const commitCpu = backendCpuMs() - cpuAtRun
  // The clicks between the two phases are the person's time, not the program's.
  return { analysed, done: analysed + (done - runAt), commitCpu, analysisTask, commitTask: await longestTask(), analysisHeap, commitHeap: peakHeap() }
}

/**
 * Samples the page's heap every half second; the answer gives the largest heap since it
 * was last asked, in MB. `stop` ends the sampling.
 */
function sampleHeap(cdp: CDPSession): { peakSince: () => number; stop: () => Promise<void> } {
  let peak = 0
  let sampling = true
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, (await cdp.send('Runtime.getHeapUsage')).usedSize)
      await new Promise((resolve) => setTimeout(resolve, 500))
    }
  })()
  return {
    peakSince: () => {
      const megabytes = Math.round(peak / 1e6)
      peak = 0
      return megabytes
    },
    stop: async () => {
      sampling = false
      await sampler
    },
  }
}

/** Watches the page's long tasks from now on; the answer gives the longest since it was last asked, in ms. */
async function watchLongTasks(page: Page): Promise<() => Promise<number>> {
  await page.evaluate(() => {
    const watched = window as unknown as { longestTask: number }
    watched.longestTask = 0
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) watched.longestTask = Math.max(watched.longestTask, entry.duration)
    }).observe({ type: 'longtask' })
  })
  return async () =>
    Math.round(
      await page.evaluate(() => {
        const watched = window as unknown as { longestTask: number }
        const longest = watched.longestTask
        watched.longestTask = 0
        return longest
      }),
    )
}

/** The page's tasks, the collector's pauses and the sampled stacks of the script. */
const TRACE_CATEGORIES = [
  'devtools.timeline',
  'disabled-by-default-devtools.timeline',
  'toplevel',
  'v8',
  'v8.execute',
  'disabled-by-default-v8.gc',
  ...(process.env.BENCH_TRACE_STACKS === '0' ? [] : ['disabled-by-default-v8.cpu_profiler']),
]

/** The tasks of a trace worth placing: those that block the page noticeably. */
const TRACED_TASKS_FROM_MS = 150

/**
 * Samples the back end's resident memory every quarter second until `stop`: the peaks of
 * its own memory and of its pages mapped from files, in MB. Only the kernel's summary is
 * read; a walk over the mappings would hold up the back end's writes.
 */
function sampleBackendMemory(pid: number): { stop: () => Promise<{ own: number; file: number }> } {
  const peaks = { own: 0, file: 0 }
  let sampling = true
  const sampler = (async () => {
    while (sampling) {
      const { own, file } = await processResidentMegabytes(pid)
      peaks.own = Math.max(peaks.own, own)
      peaks.file = Math.max(peaks.file, file)
      await new Promise((resolve) => setTimeout(resolve, 250))
    }
  })()
  return {
    stop: async () => {
      sampling = false
      await sampler
      return peaks
    },
  }
}

async function measure(persons: number): Promise<void> {
  const folder = join(session.backend.home, 'Documents')
  const file = join(folder, `many-${persons}.ged`)
  writeManyPersonsFile(file, persons)
  const { context, page } = await openMainPage(session.browser, session.backend)
  const cdp = await context.newCDPSession(page)
  const longestTask = await watchLongTasks(page)
  const heap = sampleHeap(cdp)
  const backendMemory = sampleBackendMemory(session.backend.process.pid!)
  const trace = process.env.BENCH_TRACE
  if (trace) await session.browser.startTracing(page, { path: trace, categories: TRACE_CATEGORIES })
  const { analysed, done, commitCpu, analysisTask, commitTask, analysisHeap, commitHeap } = await importThroughWizard(page, file, folder, longestTask, heap.peakSince).finally(
    heap.stop,
  )
  const backendPeaks = await backendMemory.stop()
  if (trace) await session.browser.stopTracing()
  const [{ n }] = await queryTree<{ n: number }>(page, 'SELECT count(*) AS n FROM persons')
  const [{ hits }] = await queryTree<{ hits: number }>(page, "SELECT count(*) AS hits FROM search_index WHERE search_index MATCH 'jansen'")
  if (n !== persons || hits === 0) throw new Error(`the tree holds ${n} persons and ${hits} search hits`)
  const [{ rows }] = await queryTree<{ rows: number }>(
    page,
    `SELECT ${['persons', 'names', 'places', 'sources', 'relationships', 'parent_child', 'facts', 'citations', 'notes']
      .map((table) => `(SELECT count(*) FROM ${table})`)
      .join(' + ')} AS rows`,
  )
  lines.push(`import-e2e-${persons}: ${Math.round(done)} ms`)
  lines.push(`import-e2e-${persons}-analysis: ${Math.round(analysed)} ms`)
  lines.push(`import-e2e-${persons}-commit: ${Math.round(done - analysed)} ms`)
  lines.push(`import-e2e-${persons}-commit-rows: ${Math.round((rows * 1000) / (done - analysed))} rows/s`)
  lines.push(`import-e2e-${persons}-commit-backend-cpu: ${commitCpu} ms`)
  lines.push(`import-e2e-${persons}-backend-peak: ${backendPeakMegabytes()} MB (own ${backendPeaks.own} MB, mapped files ${backendPeaks.file} MB)`)
  lines.push(`import-e2e-${persons}-page-heap-peak: ${Math.max(analysisHeap, commitHeap)} MB (analysis ${analysisHeap} MB, commit ${commitHeap} MB)`)
  lines.push(`import-e2e-${persons}-longest-task: analysis ${analysisTask} ms, commit ${commitTask} ms`)
  lines.push(`import-e2e-${persons}-file: ${Math.round(statSync(file).size / 1e6)} MB`)
  if (trace) for (const task of await longTasksOfTrace(trace, TRACED_TASKS_FROM_MS)) lines.push(`import-e2e-${persons}-traced-task: ${taskLine(task)}`)
  if (process.env.BENCH_IMPORT_ONLY) return context.close()
  const floor = sqliteFloorMs(join(await openTreePath(page), 'tree.sqlite'), folder)
  lines.push(`import-e2e-${persons}-sqlite-floor: ${Math.round(floor)} ms (import ${(done / floor).toFixed(2)}×, commit ${((done - analysed) / floor).toFixed(2)}×)`)
  await page.getByTestId('import-wizard').getByTestId('import-keep').click()
  const exported = await exportThroughDialog(page, cdp, join(folder, `export-${persons}.ged`), persons)
  lines.push(`export-e2e-${persons}: ${Math.round(exported.ms)} ms (${Math.round(exported.bytes / 1e6)} MB)`)
  lines.push(`export-e2e-${persons}-page-cpu: ${Math.round(exported.pageCpu)} ms`)
  if (persons === SIZES[SIZES.length - 1]) {
    lines.push(`channel-rows: ${await channelRowsPerSecond(page, false)} rows/s`)
    lines.push(`channel-stream-rows: ${await channelRowsPerSecond(page, true)} rows/s`)
  }
  await context.close()
}

/** The folder of the tree open in the page. */
function openTreePath(page: Page): Promise<string> {
  return page.evaluate(() => {
    const app = (document.querySelector('#app') as any).__vue_app__
    return app.config.globalProperties.$pinia._s.get('tree').tree.path as string
  })
}

/** The page's processor time so far, in ms, as its own metrics count it. */
async function pageCpuMs(cdp: CDPSession): Promise<number> {
  const { metrics } = await cdp.send('Performance.getMetrics')
  return (metrics.find((metric) => metric.name === 'TaskDuration')?.value ?? 0) * 1000
}

async function exportThroughDialog(page: Page, cdp: CDPSession, target: string, persons: number): Promise<{ ms: number; bytes: number; pageCpu: number }> {
  await page.getByRole('button', { name: 'Bestand', exact: true }).click()
  await page.getByRole('menuitem', { name: 'GEDCOM exporteren…' }).click()
  const dialog = page.getByTestId('export-dialog')
  await dialog.getByTestId('export-version').selectOption('5.5.1')
  await queueDialogAnswers(session.backend, [target])
  const profiled = process.env.BENCH_EXPORT_PROFILE
  await cdp.send('Performance.enable')
  if (profiled) {
    await cdp.send('Profiler.enable')
    await cdp.send('Profiler.start')
  }
  const cpuBefore = await pageCpuMs(cdp)
  const started = performance.now()
  await dialog.getByTestId('export-run').click()
  await page.getByText(/personen geëxporteerd/).waitFor({ timeout: 600_000 })
  const ms = performance.now() - started
  const pageCpu = (await pageCpuMs(cdp)) - cpuBefore
  if (profiled) writeFileSync(join(profiled, `export-${persons}.cpuprofile`), JSON.stringify((await cdp.send('Profiler.stop')).profile))
  const kept = process.env.BENCH_EXPORT_KEEP
  if (kept) copyFileSync(target, join(kept, `export-${persons}.ged`))
  return { ms, bytes: statSync(target).size, pageCpu }
}

/** Compact inserts of 100,000 rows of ten columns through the page's own handle: 500 a batch one by one, or 5,000 a batch four under way in a stream. */
function channelRowsPerSecond(page: Page, streamed: boolean): Promise<number> {
  return page.evaluate(async (streamed) => {
    const app = (document.querySelector('#app') as any).__vue_app__
    const db = app.config.globalProperties.$pinia._s.get('tree').tree.db
    const table = streamed ? 'bench_stream_rows' : 'bench_rows'
    await db.executeBatch([{ sql: `CREATE TABLE ${table} (a TEXT, b TEXT, c INTEGER, d TEXT, e TEXT, f INTEGER, g TEXT, h TEXT, i INTEGER, j TEXT)` }])
    const sql = `INSERT INTO ${table} VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`
    const total = 100_000
    const size = streamed ? 5000 : 500
    const batch = (at: number) => [{ sql, rows: Array.from({ length: size }, (_, i) => [`0191a0b2-${at + i}`, 'Jansen', at + i, 'tekst van een regel', null, 3, '1900-01-01', 'M', 1, 'x']) }]
    const started = performance.now()
    if (streamed) {
      const stream = await db.openWriteStream()
      const underWay: Promise<unknown>[] = []
      for (let at = 0; at < total; at += size) {
        underWay.push(stream.send(batch(at)))
        if (underWay.length >= 4) await underWay.shift()
      }
      await Promise.all(underWay)
      await stream.close()
    } else {
      for (let at = 0; at < total; at += size) await db.executeBatch(batch(at))
    }
    return Math.round((total * 1000) / (performance.now() - started))
  }, streamed)
}

/** The export alone, through the dialog, on the benches' person tree. */
async function measureExport(persons: number): Promise<void> {
  const path = await personTreeOnDisk(session.backend, persons)
  const { context, page } = await openMainPage(session.browser, session.backend)
  const cdp = await context.newCDPSession(page)
  await openTreeFromStart(page, session.backend, path)
  const exported = await exportThroughDialog(page, cdp, join(session.backend.home, 'Documents', `export-${persons}.ged`), persons)
  lines.push(`export-e2e-${persons}-person-tree: ${Math.round(exported.ms)} ms (${Math.round(exported.bytes / 1e6)} MB)`)
  lines.push(`export-e2e-${persons}-person-tree-page-cpu: ${Math.round(exported.pageCpu)} ms`)
  await context.close()
}

describe('import through the wizard', () => {
  bench(
    'import end to end',
    async () => {
      for (const persons of SIZES) await (process.env.BENCH_EXPORT_ONLY ? measureExport(persons) : measure(persons))
    },
    runOnce(lines),
  )
})
