// How long the first page (100 rows) of the person list takes, in every order the list
// offers and in both directions, on trees of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1).
// Run: npx vitest bench --run --project backend bench/person-list-first-page.bench.ts
// Prints "person-list-first-page-<sort>-<size>: N ms" (medians of 5 runs), and
// "person-list-tree-migration-<size>: N ms (versions)" when the kept tree was of an older schema.
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { listPersons } from '@/records/persons/queries'
import { personSortColumns, type PersonSort } from '@/records/persons/queries'
import { treeHost } from '@/tree/treeHost'
import { keptBenchPersonTree } from './personTrees'
import { benchSizes, runOnce, timed } from './support/benchRun'

const SIZES = benchSizes()
const SORTS: PersonSort[] = personSortColumns.flatMap((column) => (['asc', 'desc'] as const).map((dir) => ({ column, dir })))
const { home } = useBackend()
const results: string[] = []

bench(
  'person-list-first-page',
  async () => {
    for (const size of SIZES) {
      const db = await keptBenchPersonTree(home, size, ({ ms, versions }) => {
        if (versions.length > 0) results.push(`person-list-tree-migration-${size}: ${Math.round(ms)} ms (${versions.join(', ')})`)
      })
      for (const sort of SORTS) {
        const ms = await timed(5, async () => {
          if ((await listPersons(db, { sort })).length !== 100) throw new Error('a short page')
        })
        results.push(`person-list-first-page-${sort.column}-${sort.dir}-${size}: ${Math.round(ms)} ms`)
      }
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
