// How long undoing a command that updates 5,000 rows takes: the merge of a place
// used by 5,000 facts into another, on a tree of 5,000 persons with a fact each.
// Run: npx vitest bench --run --project backend bench/undo-touching-rows.bench.ts
// Prints "undo-5000-rows: N ms" (median of the undo alone; the redo between is not timed).

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { insertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { emptyBenchTree, insertInBatches } from './personTrees'
import { median, runOnce } from './support/benchRun'

const ROWS = 5_000
const RUNS = 5

const { home } = useBackend()
setActivePinia(createPinia())

const mergePlace: Command<{ from: string; into: string }, void> = {
  type: 'place.merge',
  label: () => 'Plaatsen samengevoegd',
  async run({ from, into }, tx) {
    tx.updateRead('facts', await tx.db.query('SELECT * FROM facts WHERE place_id = ?', [from]), { place_id: into })
    await tx.delete('places', from)
  },
}

async function treeWithPlaceUsedBy(rows: number): Promise<TreeDb> {
  const db = await emptyBenchTree(home, 'Ongedaan.verdalin')
  const now = '2026-01-01T00:00:00.000Z'
  await insertInBatches(db, function* () {
    yield* ['Harlingen', 'Harns'].map((name, i) => insertStatement('places', { id: `pl${i}`, name }))
    for (let i = 0; i < rows; i++) {
      yield insertStatement('persons', { id: `p${i}`, sex: 'U', created_at: now, updated_at: now })
      yield insertStatement('facts', { id: `f${i}`, owner_type: 'person', owner_id: `p${i}`, type: 'RESI', place_id: 'pl0', created_at: now, updated_at: now })
    }
  })
  return db
}

let result = ''

bench(
  'undo-touching-rows',
  async () => {
    const db = await treeWithPlaceUsedBy(ROWS)
    const bus = new CommandBus(db, createTreeEvents())
    const { changeCount } = await bus.execute(mergePlace, { from: 'pl0', into: 'pl1' })
    if (changeCount !== ROWS + 1) throw new Error(`the merge wrote ${changeCount} rows`)
    const times: number[] = []
    for (let run = 0; run < RUNS; run++) {
      const started = performance.now()
      if (!(await bus.undo())) throw new Error('nothing was undone')
      times.push(performance.now() - started)
      await bus.redo()
    }
    result = `undo-${ROWS}-rows: ${Math.round(median(times))} ms`
    await treeHost.close(db)
  },
  runOnce(() => [result]),
)
