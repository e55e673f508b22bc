// How long the reference person's kinship (Kekule numbers of all ancestors and the set
// of all descendants) takes to compute again after an edit, on trees of 10,000 and
// 100,000 persons of couples with four children each (a full pedigree without collapse).
// Two reference persons: one of the youngest generation, with about half the tree as
// ancestors, and the oldest father, with every other person as descendant.
// Run: npx vitest bench --run --project backend bench/reference-kinship.bench.ts
// Prints "reference-kinship-<ancestors|descendants>-<persons>: N ms" (medians of 5 edits)
// and the number of persons found.
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { referenceKinship } from '@/charts/referenceKinship'
import { updatePersonFields } from '@/records/persons/commands'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { benchFamilyTree } from './personTrees'
import { median, runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 5

const { home } = useBackend()
setActivePinia(createPinia())
const lines: string[] = []

bench(
  'reference-kinship',
  async () => {
    for (const persons of SIZES) {
      const db = await benchFamilyTree(home, persons)
      const bus = new CommandBus(db, createTreeEvents())
      const references = { ancestors: `p${persons - 1}`, descendants: 'p2' }
      for (const [kind, referenceId] of Object.entries(references)) {
        const times: number[] = []
        let found = 0
        for (let run = 0; run < RUNS; run++) {
          await bus.execute(updatePersonFields, { id: `p${persons / 2 + run}`, living: run % 2 === 0 })
          times.push(
            await timed(1, async () => {
              const kinship = await referenceKinship(db, referenceId)
              found = kinship.kekule.size - 1 + kinship.descendants.size
            }),
          )
        }
        lines.push(`reference-kinship-${kind}-${persons}: ${median(times).toFixed(1)} ms`)
        lines.push(`reference-kinship-${kind}-${persons}-persons: ${found} persons`)
      }
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
