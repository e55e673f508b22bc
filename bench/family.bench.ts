// How long the family view and a person's removal with its undo take on trees of
// 10,000 and 100,000 persons: couples of four children each, every person with a name,
// a birth and a death, every couple with a marriage in a place; the search index built.
// Run: npx vitest bench --run --project backend bench/family.bench.ts
// Prints "family-view-<persons>: N ms" and "person-remove-undo-<persons>: N ms" (medians).

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { getFamily } from '@/records/family/queries'
import { removePerson } from '@/records/persons/commands'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { benchFamilyTree } from './personTrees'
import { median, runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 9

const { home } = useBackend()
setActivePinia(createPinia())

const lines: string[] = []

bench(
  'family',
  async () => {
    for (const persons of SIZES) {
      const db = await benchFamilyTree(home, persons)
      const bus = new CommandBus(db, createTreeEvents())
      // Persons in the middle generations: parents, a partner, four children, three siblings.
      const sample = Array.from({ length: RUNS }, (_, run) => `p${Math.floor(persons / 8) + run * 2}`)
      const views: number[] = []
      for (const id of sample) views.push(await timed(1, () => getFamily(db, id)))
      const removals: number[] = []
      for (const id of sample) {
        removals.push(
          await timed(1, async () => {
            await bus.execute(removePerson, { id })
            await bus.undo()
          }),
        )
      }
      lines.push(`family-view-${persons}: ${median(views).toFixed(1)} ms`)
      lines.push(`person-remove-undo-${persons}: ${median(removals).toFixed(1)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
