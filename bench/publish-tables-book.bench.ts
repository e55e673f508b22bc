// The CSV tables and the family book on trees of 10,000 and 100,000 persons (the couples
// of four children of the report benchmark, with a note on every fourth person and a
// witness at every marriage): the four tables of the whole tree, and the book of person
// p40 (ancestors up to the first couple, descendants over four generations, the index of
// everyone).
// Run: npx vitest bench --run --project backend bench/publish-tables-book.bench.ts
// Prints "publish-tables-<size>: N ms (R rows)" and "family-book-<size>: N ms (K kB)",
// medians of 3 runs from the first read to the finished texts.
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { familyBookHtml, publishTables } from '@/reports'
import { defaultReportSettings } from '@/reports/settings/reportSettings'
import { treeHost } from '@/tree/treeHost'
import { benchNotedFamilyTree } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 3
const now = new Date('2026-06-01T00:00:00Z')

const { home } = useBackend()
const results: string[] = []

bench(
  'publish tables and book',
  async () => {
    for (const size of SIZES) {
      setActivePinia(createPinia())
      const db = await benchNotedFamilyTree(home, size)
      let rows = 0
      const tables = await timed(RUNS, async () => {
        const result = await publishTables(db, defaultReportSettings, now)
        rows = result.files.reduce((sum, file) => sum + file.content.split('\r\n').length - 2, 0)
      })
      results.push(`publish-tables-${size}: ${Math.round(tables)} ms (${rows} rows)`)
      let kilobytes = 0
      const book = await timed(RUNS, async () => {
        kilobytes = Math.round((await familyBookHtml(db, { personId: 'p40' }, defaultReportSettings, now)).length / 1024)
      })
      results.push(`family-book-${size}: ${Math.round(book)} ms (${kilobytes} kB)`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
