// How long exporting a tree as GEDCOM 5.5.1 takes, from the first query to the file's
// bytes, on trees of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1); the
// export reads each table whole.
// Run: VERDALIN_BINARY=build-release/verdalin npx vitest bench --run --project backend bench/gedcom-export.bench.ts
// Prints "gedcom-export-<size>: N ms" (medians of 3 runs), the share spent reading the
// tables and the share spent writing the text and its bytes, the processor time the
// page spent on the whole (a loaded machine stretches the wall time, not this), the
// number of queries and the file's size; and "gedcom-export-<size>-to-file: N ms", the
// export as the dialog runs it, its parts sent to the back end and written to disk.
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { encodeGedcomText, exportGedcomInto, writeGedcom } from '@/exchange/export'
import { readExportTables } from '@/exchange/export/exportTables'
import { FileInParts } from '@/files/fileInParts'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { keptBenchPersonTree } from './personTrees'
import { benchSizes, median, runOnce, timed } from './support/benchRun'

const SIZES = benchSizes()
const RUNS = 3
const { home } = useBackend()
const results: string[] = []

async function exportOnce(db: TreeDb) {
  let queries = 0
  const counted = {
    query: ((...args) => (queries++, db.query(...args))) as TreeDb['query'],
    queryRows: ((...args) => (queries++, db.queryRows(...args))) as TreeDb['queryRows'],
  }
  const started = performance.now()
  const cpu = process.cpuUsage()
  // The whole tree, as the export reads it without a scope.
  const tables = await readExportTables(counted, false)
  const read = performance.now() - started
  const bytes = encodeGedcomText(writeGedcom(tables, { version: '5.5.1' }).text, '5.5.1')
  const total = performance.now() - started
  const { user, system } = process.cpuUsage(cpu)
  return { total, read, write: total - read, page: (user + system) / 1000, queries, bytes: bytes.length, persons: tables.persons.length }
}

async function exportToFile(db: TreeDb, path: string) {
  const file = await FileInParts.open(path)
  await exportGedcomInto(db, { version: '5.5.1' }, file)
  await file.close()
}

bench(
  'gedcom-export',
  async () => {
    for (const size of SIZES) {
      const db = await keptBenchPersonTree(home, size)
      const runs = []
      for (let run = 0; run < RUNS; run++) runs.push(await exportOnce(db))
      if (runs[0].persons !== size) throw new Error(`read ${runs[0].persons} persons`)
      results.push(`gedcom-export-${size}: ${Math.round(median(runs.map((run) => run.total)))} ms`)
      results.push(`gedcom-export-${size}-read: ${Math.round(median(runs.map((run) => run.read)))} ms`)
      results.push(`gedcom-export-${size}-write: ${Math.round(median(runs.map((run) => run.write)))} ms`)
      results.push(`gedcom-export-${size}-page-cpu: ${Math.round(median(runs.map((run) => run.page)))} ms`)
      results.push(`gedcom-export-${size}-queries: ${runs[0].queries} queries`)
      results.push(`gedcom-export-${size}-file: ${(runs[0].bytes / 1e6).toFixed(1)} MB`)
      const toFile = await timed(RUNS, () => exportToFile(db, `${home}/gedcom-export-${size}.ged`))
      results.push(`gedcom-export-${size}-to-file: ${Math.round(toFile)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
