// How long the tree-wide duplicate finder takes on large trees in which every tenth
// person was entered twice (same name, birth and parent under a new id).
// Run: npx vitest bench --run --project backend bench/duplicates.bench.ts
// Prints "find-duplicates-<persons>: N ms" and the number of pairs for 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1).

import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { findDuplicates } from '@/search/duplicates/findDuplicates'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree } from './personTrees'
import { addCopies } from './support/personCopies'
import { benchSizes, runOnce, timed } from './support/benchRun'

const SIZES = benchSizes()

const { home } = useBackend()
const lines: string[] = []

bench(
  'duplicates',
  async () => {
    for (const persons of SIZES) {
      const db = await benchPersonTree(home, persons)
      await addCopies(db, persons, 10)
      let pairs = 0
      const ms = await timed(1, async () => (pairs = (await findDuplicates(db)).length))
      lines.push(`find-duplicates-${persons}: ${Math.round(ms)} ms`)
      lines.push(`find-duplicates-${persons}-pairs: ${pairs} pairs`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
