// How long restoring the whole tree to a moment takes when 1,000 commands (each
// changing a person and their name) lie after it, on a tree of 10,000 persons.
// Run: npx vitest bench --run --project backend bench/history-restore.bench.ts
// Prints "history-restore-1000-commands: N ms" (median of 3; the undo between runs is not timed).

import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { treeHost } from '@/tree/treeHost'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { newestSeq } from '@/versions/diff'
import { historyRestoreCommand } from '@/versions/restore'
import { benchIdOf, benchPersonTree, personIdOf } from './personTrees'
import { median, runOnce } from './support/benchRun'

const PERSONS = 10_000
const COMMANDS = 1_000
const RUNS = 3

const { home } = useBackend()
let result = ''

const editPerson: Command<number, void> = {
  type: 'person.edit',
  label: () => 'Persoon gewijzigd',
  async run(index, tx) {
    await tx.update('persons', personIdOf(index), { sex: 'U', living: index % 2 })
    await tx.update('names', benchIdOf('name', index), { given: `Naam ${index}` })
  },
}

bench(
  'history-restore',
  async () => {
    const db = await benchPersonTree(home, PERSONS)
    const bus = new CommandBus(db, createTreeEvents())
    const moment = { label: 'Begin', last_seq: await newestSeq(db), branch_id: 'main' }
    for (let command = 0; command < COMMANDS; command++) await bus.execute(editPerson, (command * 7) % PERSONS)
    const times: number[] = []
    for (let run = 0; run < RUNS; run++) {
      const started = performance.now()
      const { result: restored } = await bus.execute(historyRestoreCommand(moment), undefined)
      times.push(performance.now() - started)
      if (run === 0 && restored.reverted !== COMMANDS * 2) throw new Error(`the restore took back ${restored.reverted} rows`)
      await bus.undo()
    }
    result = `history-restore-${COMMANDS}-commands: ${Math.round(median(times))} ms`
    await treeHost.close(db)
  },
  runOnce(() => [result]),
)
