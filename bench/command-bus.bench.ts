// How many single-field edits the command bus commits per second, each with its
// round trip to the back end, on a tree of 10,000 persons.
// Run: npx vitest bench --run --project backend bench/command-bus.bench.ts
// (the backend project starts the back end). Prints "command-bus: N commands/s".

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { insertStatement } from '@/tree/statements'
import { treeHost } from '@/tree/treeHost'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { emptyBenchTree, insertInBatches } from './personTrees'
import { runOnce } from './support/benchRun'

const PERSONS = 10_000
const EDITS = 1_000

const { home } = useBackend()
setActivePinia(createPinia())

const renameGiven: Command<{ id: string; given: string }, void> = {
  type: 'name.update',
  label: () => 'Naam gewijzigd',
  run: ({ id, given }, tx) => tx.update('names', id, { given }),
}

async function treeOfPersons() {
  const db = await emptyBenchTree(home, 'Bank.verdalin')
  const now = new Date().toISOString()
  await insertInBatches(db, function* () {
    for (let i = 0; i < PERSONS; i++) {
      yield insertStatement('persons', { id: `p${i}`, sex: 'U', created_at: now, updated_at: now })
      yield insertStatement('names', { id: `n${i}`, person_id: `p${i}`, is_primary: 1, given: `Jan${i}`, surname: 'de Vries' })
    }
  })
  return db
}

let commandsPerSecond = 0

bench(
  'command-bus',
  async () => {
    const db = await treeOfPersons()
    const bus = new CommandBus(db, createTreeEvents())
    const started = performance.now()
    for (let i = 0; i < EDITS; i++) {
      const { changeCount } = await bus.execute(renameGiven, { id: `n${(i * 7) % PERSONS}`, given: `Johannes${i}` })
      if (changeCount !== 1) throw new Error('an edit wrote nothing')
    }
    commandsPerSecond = Math.round(EDITS / ((performance.now() - started) / 1000))
    await treeHost.close(db)
  },
  runOnce(() => [`command-bus: ${commandsPerSecond} commands/s`]),
)
