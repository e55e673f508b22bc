// How long the history list takes on a log of 50,000 change rows (20,000 commands of
// two or three rows each, on a tree of 10,000 persons): the newest 500 commands, and
// the same list filtered to one person.
// Run: npx vitest bench --run --project backend bench/history-list.bench.ts
// Prints "history-list-50000-rows: N ms" and "history-list-person-50000-rows: N ms" (median of 5).

import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { changeRow } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import { listHistory } from '@/versions/historyList'
import { benchIdOf, benchPersonTree, insertInBatches, personIdOf } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const PERSONS = 10_000
const CHANGE_ROWS = 50_000
const RUNS = 5

const { home } = useBackend()
let result: string[] = []

/** Commands of alternately two and three rows, one person each, with the command id shared by its rows. */
function* changeRows() {
  let written = 0
  for (let command = 0; written < CHANGE_ROWS; command++) {
    const person = personIdOf(command % PERSONS)
    const rows = [
      changeRow({ table: 'persons', rowId: person, op: 'update', before: { id: person, sex: 'M' }, after: { id: person, sex: 'F' } }),
      changeRow({ table: 'names', rowId: benchIdOf('name', command % PERSONS), op: 'update', before: { given: 'Jan' }, after: { given: 'Johannes' } }),
      changeRow({ table: 'facts', rowId: benchIdOf('occupation', command % PERSONS), op: 'update', before: { place_id: null }, after: { place_id: benchIdOf('place', 1) } }),
    ].slice(0, Math.min(command % 2 === 0 ? 2 : 3, CHANGE_ROWS - written))
    const commandId = `cmd${command}`
    for (const row of rows) row.params[2] = commandId
    written += rows.length
    yield* rows
  }
}

bench(
  'history-list',
  async () => {
    const db = await benchPersonTree(home, PERSONS)
    await insertInBatches(db, changeRows)
    const all = await listHistory(db)
    if (all.length !== 500) throw new Error(`the list held ${all.length} commands`)
    const whole = await timed(RUNS, () => listHistory(db))
    const person = await timed(RUNS, () => listHistory(db, { personId: personIdOf(4321) }))
    result = [`history-list-${CHANGE_ROWS}-rows: ${Math.round(whole)} ms`, `history-list-person-${CHANGE_ROWS}-rows: ${Math.round(person)} ms`]
    await treeHost.close(db)
  },
  runOnce(() => result),
)
