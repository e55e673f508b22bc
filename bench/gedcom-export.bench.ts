// How long exporting a tree as GEDCOM 5.5.1 takes, from the first query to the file's
// bytes, on trees of 10,000 and 100,000 persons; the export reads each table once.
// Run: npx vitest bench --run --project backend bench/gedcom-export.bench.ts
// Prints "gedcom-export-<size>: N ms" (medians of 3 runs), the share spent reading the
// tables, the number of queries and the file's size.
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { encodeGedcomText, writeGedcom } from '@/exchange/export'
import { readExportTables } from '@/exchange/export/exportTables'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree } from './personTrees'
import { median, runOnce } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 3
const { home } = useBackend()
const results: string[] = []

async function exportOnce(db: TreeDb) {
  let queries = 0
  const counted = {
    query: ((sql, params) => (queries++, db.query(sql, params))) as TreeDb['query'],
    queryRows: ((sql, params) => (queries++, db.queryRows(sql, params))) as TreeDb['queryRows'],
  }
  const started = performance.now()
  const tables = await readExportTables(counted)
  const read = performance.now() - started
  const bytes = encodeGedcomText(writeGedcom(tables, { version: '5.5.1' }).text, '5.5.1')
  return { total: performance.now() - started, read, queries, bytes: bytes.length, persons: tables.persons.length }
}

bench(
  'gedcom-export',
  async () => {
    for (const size of SIZES) {
      const db = await benchPersonTree(home, size)
      const runs = []
      for (let run = 0; run < RUNS; run++) runs.push(await exportOnce(db))
      if (runs[0].persons !== size) throw new Error(`read ${runs[0].persons} persons`)
      results.push(`gedcom-export-${size}: ${Math.round(median(runs.map((run) => run.total)))} ms`)
      results.push(`gedcom-export-${size}-read: ${Math.round(median(runs.map((run) => run.read)))} ms`)
      results.push(`gedcom-export-${size}-queries: ${runs[0].queries} queries`)
      results.push(`gedcom-export-${size}-file: ${(runs[0].bytes / 1e6).toFixed(1)} MB`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
