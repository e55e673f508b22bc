// How long a full-text search with similar names takes on trees of 10,000 and 100,000
// persons: a misspelt surname, found through the names of the tree that look or sound alike.
// Run: npx vitest bench --run --project backend bench/search-fuzzy.bench.ts
// Prints "search-fuzzy-<size>: N ms" (median of 5 runs).
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { searchText } from '@/search/text/queries/searchText'
import { treeHost } from '@/tree/treeHost'
import { runOnce, timed } from './support/benchRun'
import { benchSearchTree } from './support/searchTrees'

const SIZES = [10_000, 100_000]
const RUNS = 5

const { home } = useBackend()
const lines: string[] = []

bench(
  'search-fuzzy',
  async () => {
    for (const persons of SIZES) {
      const db = await benchSearchTree(home, persons)
      await searchText(db, 'warm', { useFuzzy: true })
      lines.push(`search-fuzzy-${persons}: ${Math.round(await timed(RUNS, () => searchText(db, 'Hoekstre', { useFuzzy: true })))} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
