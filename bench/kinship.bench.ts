// What naming a relationship costs on trees of 10,000 and 100,000 persons of couples
// with four children each (every generation one couple of siblings above a person, so
// heavy pedigree collapse): the youngest person and its ancestor twelve generations up,
// "kinship-twelve-generations-<persons>"; the youngest person and its fifth cousin
// ("kinship-cousins-<persons>"); the relatives list of the youngest person up to degree 4
// and 8 ("kinship-relatives-<degree>-<persons>").
// Run: npx vitest bench --run --project backend bench/kinship.bench.ts
// Prints those names with "N ms" (medians of 5 calls) and the labels found.
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { findRelationships, relationshipBetween } from '@/charts/kinship/relationship'
import { treeHost } from '@/tree/treeHost'
import { benchFamilyTree } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 5

const { home } = useBackend()
setActivePinia(createPinia())
const lines: string[] = []

/** In the bench tree person i is a child of couple ⌊i/4⌋, whose husband is person 2⌊i/4⌋. */
const fatherOf = (i: number) => 2 * Math.floor(i / 4)
const ancestorOf = (i: number, generations: number): number => (generations === 0 ? i : ancestorOf(fatherOf(i), generations - 1))

bench(
  'kinship',
  async () => {
    for (const persons of SIZES) {
      const db = await benchFamilyTree(home, persons)
      const youngest = persons - 1
      const pairs = {
        'twelve-generations': [youngest, ancestorOf(youngest, 12)],
        // The couple k generations above person i is ⌊i / 2^(k+1)⌋: these two first share the one six up.
        cousins: [youngest, youngest - 64],
      }
      for (const [name, [a, b]] of Object.entries(pairs)) {
        let label = ''
        const time = await timed(RUNS, async () => (label = (await relationshipBetween(db, `p${a}`, `p${b}`, 'en')).label))
        lines.push(`kinship-${name}-${persons}: ${time.toFixed(1)} ms (${label})`)
      }
      for (const degree of [4, 8]) {
        let found = 0
        const time = await timed(RUNS, async () => (found = (await findRelationships(db, `p${youngest}`, 'en', degree)).length))
        lines.push(`kinship-relatives-${degree}-${persons}: ${time.toFixed(1)} ms (${found} relatives)`)
      }
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
