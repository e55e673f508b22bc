// How long listing the research clues of a whole tree takes: the model read in one
// pass, the five detectors and the known-key and protection checks, on trees of couples
// with four children each.
// Run: npx vitest bench --run --project backend bench/research-candidates.bench.ts
// Prints "research-candidates-<persons>: N ms" and the number of candidates for 10,000 and 100,000 persons.

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { findResearchCandidates } from '@/ai/research/findResearchCandidates'
import { treeHost } from '@/tree/treeHost'
import { benchFamilyTree } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]

const { home } = useBackend()
const lines: string[] = []

bench(
  'research-candidates',
  async () => {
    setActivePinia(createPinia())
    for (const persons of SIZES) {
      const db = await benchFamilyTree(home, persons)
      let found = 0
      const ms = await timed(1, async () => (found = (await findResearchCandidates(db)).length))
      lines.push(`research-candidates-${persons}: ${Math.round(ms)} ms`)
      lines.push(`research-candidates-${persons}-found: ${found} candidates`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
