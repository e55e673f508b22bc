// What the timeline, the person calendar and the statistics cost on trees of 10,000 and
// 100,000 persons of couples with four children each, their births, deaths and
// marriages spread over every day of the year:
// - "tree-statistics-<persons>": the statistics of the whole tree with its reference person;
// - "anniversaries-month-<persons>": the calendar of one month of 2026 (median over five
//   months), in which most events of the larger tree lie in the future and are left out;
// - "anniversaries-month-all-<persons>": the same in 2200, after every event, so that a month
//   lists all its births, deaths and marriages (about 16,700 at 100,000 persons);
// - "timeline-family-<persons>": one person's timeline in the scope `family` (median over
//   five persons with parents, siblings, a partner and children);
// each with "-queries", the number of reads it took, which does not grow with the tree.
// Run: npx vitest bench --run --project backend bench/timeline-calendar-statistics.bench.ts
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { anniversaries } from '@/charts/calendar/anniversaries'
import { treeStatistics } from '@/charts/statistics/treeStatistics'
import { buildTimeline } from '@/charts/timeline/buildTimeline'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { benchFamilyTree } from './personTrees'
import { median, runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 5

const { home } = useBackend()
setActivePinia(createPinia())
const lines: string[] = []

/** Full dates on every day of the year: the bench tree dates its events in March or by year alone. */
const spreadDates = {
  sql:
    "UPDATE facts SET date_kind = 'exact', date1 = substr(date1, 1, 4) || '-' || printf('%02d', rowid % 12 + 1) || '-' || printf('%02d', rowid % 28 + 1) " +
    "WHERE type IN ('BIRT', 'DEAT', 'MARR')",
  params: [],
}

/** The handle with a count of its reads. */
function counting(db: TreeDb): { db: Pick<TreeDb, 'query' | 'queryRows'>; reads: () => number } {
  let reads = 0
  return {
    db: {
      query: (sql, params) => {
        reads++
        return db.query(sql, params)
      },
      queryRows: (sql, params, options) => {
        reads++
        return db.queryRows(sql, params, options)
      },
    },
    reads: () => reads,
  }
}

async function measure(name: string, runs: number, call: (db: Pick<TreeDb, 'query' | 'queryRows'>, run: number) => Promise<unknown>, tree: TreeDb): Promise<void> {
  const times: number[] = []
  let reads = 0
  for (let run = 0; run < runs; run++) {
    const counted = counting(tree)
    times.push(await timed(1, () => call(counted.db, run)))
    reads = counted.reads()
  }
  lines.push(`${name}: ${median(times).toFixed(1)} ms`, `${name}-queries: ${reads} reads`)
}

bench(
  'timeline-calendar-statistics',
  async () => {
    for (const persons of SIZES) {
      const db = await benchFamilyTree(home, persons)
      await db.executeBatch([spreadDates])
      const middle = (run: number) => `p${persons / 2 + 4 * run}`
      await measure(`tree-statistics-${persons}`, RUNS, (counted) => treeStatistics(counted, middle(0)), db)
      await measure(`anniversaries-month-${persons}`, RUNS, (counted, run) => anniversaries(counted, 2026, run + 1), db)
      await measure(`anniversaries-month-all-${persons}`, RUNS, (counted, run) => anniversaries(counted, 2200, run + 1), db)
      await measure(`timeline-family-${persons}`, RUNS, (counted, run) => buildTimeline(counted, middle(run), 'family'), db)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
