// How long the first page of the person list takes under a filter of two words (a given
// name and part of a surname), on trees of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1).
// Run: npx vitest bench --run --project backend bench/person-list-filter.bench.ts
// Prints "person-list-filter-<size>: N ms" (medians of 5 runs).
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { listPersons } from '@/records/persons/queries'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree } from './personTrees'
import { benchSizes, runOnce, timed } from './support/benchRun'

const SIZES = benchSizes()
const { home } = useBackend()
const results: string[] = []

bench(
  'person-list-filter',
  async () => {
    for (const size of SIZES) {
      const db = await benchPersonTree(home, size)
      const ms = await timed(5, async () => {
        if ((await listPersons(db, { filter: 'jan vries1' })).length === 0) throw new Error('nobody found')
      })
      results.push(`person-list-filter-${size}: ${Math.round(ms)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
