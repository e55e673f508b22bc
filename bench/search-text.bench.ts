// How long a full-text search takes on trees of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1): two words,
// a given name and a surname, with spelling variants on and similar names off, as the
// search panel starts, the first one right after the tree opens and then again; and one
// short word that begins many names. The tree is opened as the app opens it, with the
// search's warm-up done (a first search comes at least 150 ms after the tree opens).
// Run: npx vitest bench --run --project backend bench/search-text.bench.ts
// Prints "search-text-first-<size>: N ms" (the first search of the opened tree),
// "search-text-<size>: N ms" and "search-text-common-<size>: N ms" (medians of 5 runs).
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { searchText } from '@/search/text/queries/searchText'
import { warmTextSearch } from '@/search/text/queries/warmTextSearch'
import { treeHost } from '@/tree/treeHost'
import { benchSizes, runOnce, timed } from './support/benchRun'
import { benchSearchTree } from './support/searchTrees'

const SIZES = benchSizes()
const RUNS = 5

const { home } = useBackend()
const lines: string[] = []

bench(
  'search-text',
  async () => {
    for (const persons of SIZES) {
      const db = await benchSearchTree(home, persons)
      await warmTextSearch(db)
      lines.push(`search-text-first-${persons}: ${Math.round(await timed(1, () => searchText(db, 'Hendrik Bakker')))} ms`)
      lines.push(`search-text-${persons}: ${Math.round(await timed(RUNS, () => searchText(db, 'Hendrik Bakker')))} ms`)
      lines.push(`search-text-common-${persons}: ${Math.round(await timed(RUNS, () => searchText(db, 'jan')))} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
