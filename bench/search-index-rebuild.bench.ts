// How long rebuilding the whole full-text index takes on trees of 10,000 and 100,000
// persons, as after an import or a branch switch.
// Run: npx vitest bench --run --project backend bench/search-index-rebuild.bench.ts
// Prints "search-index-rebuild-<size>: N ms" (median of 3 runs).
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 3

const { home } = useBackend()
const lines: string[] = []

bench(
  'search-index-rebuild',
  async () => {
    for (const persons of SIZES) {
      const db = await benchPersonTree(home, persons)
      lines.push(`search-index-rebuild-${persons}: ${Math.round(await timed(RUNS, () => db.executeBatch(searchIndexRebuildStatements())))} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
