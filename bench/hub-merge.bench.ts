// How long taking in a pull takes on a 10,000-person tree linked to a hub: 200 local
// renames wait for the hub while the pull brings 1,000 surname changes of other
// persons by another device, so the merge takes the 200 back, applies the 1,000,
// lays the 200 again on top and rebuilds the search index.
// Run: npx vitest bench --run --project backend bench/hub-merge.bench.ts
// Prints "hub-merge-200-local-1000-pulled: N ms (merge M ms, batch B ms)".
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { mergePulledCommands } from '@/hub/merge/mergePulledCommands'
import type { PulledHubCommand } from '@/hub/transport/syncWire'
import { upsertStatement } from '@/tree/statements'
import { treeHost } from '@/tree/treeHost'
import { benchIdOf, benchPersonTree, insertInBatches, waitingRename } from './personTrees'
import { runOnce } from './support/benchRun'

const PERSONS = 10_000
const LOCAL = 200
const PULLED = 1_000
const ts = '2026-12-17T08:00:00.000Z'

const { home } = useBackend()

function pulledRename(i: number): PulledHubCommand {
  const id = benchIdOf('name', LOCAL + i)
  return {
    commandId: `other${i}`,
    type: 'name.update',
    label: 'Naam gewijzigd',
    ts,
    deviceId: 'device-2',
    authorId: 'account-2',
    baseHubSeq: 0,
    hubSeq: i + 1,
    rows: [{ table_name: 'names', row_id: id, op: 'update', before_json: JSON.stringify({ id }), after_json: JSON.stringify({ id, surname: `Elders${i}` }) }],
  }
}

let result = ''

bench(
  'hub-merge',
  async () => {
    const db = await benchPersonTree(home, PERSONS)
    await db.executeBatch(
      [
        ['device_id', 'device-1'],
        ['hub_tree_id', 'hub-tree-1'],
        ['hub_account_id', 'account-1'],
        ['last_pulled_hub_seq', '0'],
      ].map(([key, value]) => upsertStatement('meta', { key, value })),
    )
    await insertInBatches(db, function* () {
      for (let i = 0; i < LOCAL; i++) yield* waitingRename(i, `local${i}`, `Lokaal${i}`)
    })
    const pulled = Array.from({ length: PULLED }, (_, i) => pulledRename(i))
    const started = performance.now()
    const merge = await mergePulledCommands(db, pulled)
    const merged = performance.now()
    await db.executeBatch(merge.statements)
    const done = performance.now()
    if (merge.applied !== PULLED || merge.conflicts.length > 0) throw new Error(`merged ${merge.applied}, conflicts ${merge.conflicts.length}`)
    result = `hub-merge-${LOCAL}-local-${PULLED}-pulled: ${Math.round(done - started)} ms (merge ${Math.round(merged - started)} ms, batch ${Math.round(done - merged)} ms)`
    await treeHost.close(db)
  },
  runOnce(() => [result]),
)
