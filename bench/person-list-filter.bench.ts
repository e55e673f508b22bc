// How long the first page of the person list takes under a filter of two words (a given
// name and part of a surname), on trees of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1).
// Run: npx vitest bench --run --project backend bench/person-list-filter.bench.ts
// Prints "person-list-filter-<size>: N ms" (medians of 5 runs), and for the first page after
// each keystroke of "jan vries1" "person-list-filter-keys-<size>: N ms" (the median over the
// keystrokes) and "person-list-filter-keys-<size>-max: N ms".
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { listPersons } from '@/records/persons/queries'
import { treeHost } from '@/tree/treeHost'
import { keptBenchPersonTree } from './personTrees'
import { benchSizes, median, runOnce, timed } from './support/benchRun'

const SIZES = benchSizes()
const TYPED = 'jan vries1'
const { home } = useBackend()
const results: string[] = []

bench(
  'person-list-filter',
  async () => {
    for (const size of SIZES) {
      const db = await keptBenchPersonTree(home, size)
      const ms = await timed(5, async () => {
        if ((await listPersons(db, { filter: TYPED })).length === 0) throw new Error('nobody found')
      })
      const keys: number[] = []
      for (let length = 1; length <= TYPED.length; length++) {
        if (TYPED[length - 1] !== ' ') keys.push(await timed(3, () => listPersons(db, { filter: TYPED.slice(0, length) })))
      }
      results.push(
        `person-list-filter-${size}: ${Math.round(ms)} ms`,
        `person-list-filter-keys-${size}: ${Math.round(median(keys))} ms`,
        `person-list-filter-keys-${size}-max: ${Math.round(Math.max(...keys))} ms`,
      )
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
