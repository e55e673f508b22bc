// How long one person merge takes on large trees: a person entered twice (names, birth,
// baptism, death, occupation, parent, and a note and citation on the copy) is merged
// into the first entry as one command.
// Run: npx vitest bench --run --project backend bench/person-merge.bench.ts
// Prints "person-merge-<persons>: N ms" (median of 5 merges) for 10,000 and 100,000 persons.

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { mergePersons } from '@/search/merge/commands/mergePersons'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { benchPersonTree, personIdOf } from './personTrees'
import { addCopies, copyIdOf } from './support/personCopies'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const MERGES = 5

const { home } = useBackend()
const lines: string[] = []

bench(
  'person-merge',
  async () => {
    for (const persons of SIZES) {
      const db = await benchPersonTree(home, persons)
      await addCopies(db, persons, 10)
      setActivePinia(createPinia())
      const bus = new CommandBus(db, createTreeEvents())
      let next = 0
      const ms = await timed(MERGES, () => {
        const i = 10 * (1 + next++ * 97)
        return bus.execute(mergePersons, { keepId: personIdOf(i), dropId: copyIdOf(i), choices: {} })
      })
      lines.push(`person-merge-${persons}: ${Math.round(ms)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
