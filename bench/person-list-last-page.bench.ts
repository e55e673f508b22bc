// How long the last page (100 rows) of the person list takes, as when the list is
// scrolled to its end, in every order the list offers, in both directions, on trees
// of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1); with the person
// at the middle of the list found by its position; and the rebuilds of the date and order
// keys that an import ends with.
// Run: npx vitest bench --run --project backend bench/person-list-last-page.bench.ts
// (BENCH_SORTS=name,birth measures only those orders).
// Prints "person-list-last-page-<sort>-<dir>-<size>: N ms" and
// "person-list-middle-position-<sort>-<dir>-<size>: N ms" (medians of 3 runs), and
// "person-date-keys-rebuild-<size>: N ms" and "person-order-keys-rebuild-<size>: N ms".
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { personDateKeyRebuildStatements } from '@/records/persons/dateKeys'
import { personOrderKeyRebuildStatements } from '@/records/persons/orderKeys'
import { countPersons, listPersons, personListPosition, personSortColumns, type PersonSort } from '@/records/persons/queries'
import { treeHost } from '@/tree/treeHost'
import { keptBenchPersonTree } from './personTrees'
import { benchSizes, runOnce, timed } from './support/benchRun'

const SIZES = benchSizes()
const PAGE = 100
const COLUMNS = process.env.BENCH_SORTS ? personSortColumns.filter((column) => process.env.BENCH_SORTS!.split(',').includes(column)) : personSortColumns
const SORTS: PersonSort[] = COLUMNS.flatMap((column) => (['asc', 'desc'] as const).map((dir) => ({ column, dir })))
const { home } = useBackend()
const results: string[] = []

bench(
  'person-list-last-page',
  async () => {
    for (const size of SIZES) {
      const db = await keptBenchPersonTree(home, size)
      const total = await countPersons(db)
      for (const sort of SORTS) {
        const label = `${sort.column}-${sort.dir}-${size}`
        const last = await timed(3, async () => {
          const page = await listPersons(db, { sort, limit: PAGE, offset: total - PAGE })
          if (page.length !== PAGE) throw new Error('a short last page')
        })
        const middle = (await listPersons(db, { sort, limit: 1, offset: Math.floor(total / 2) }))[0].id
        const position = await timed(3, async () => {
          if ((await personListPosition(db, middle, { sort })) !== Math.floor(total / 2)) throw new Error('a wrong position')
        })
        results.push(`person-list-last-page-${label}: ${Math.round(last)} ms`, `person-list-middle-position-${label}: ${Math.round(position)} ms`)
      }
      const rebuild = await timed(1, () => db.executeBatch(personDateKeyRebuildStatements()))
      const orderRebuild = await timed(1, () => db.executeBatch(personOrderKeyRebuildStatements()))
      results.push(`person-date-keys-rebuild-${size}: ${Math.round(rebuild)} ms`, `person-order-keys-rebuild-${size}: ${Math.round(orderRebuild)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
