// How long linking a tree to a hub takes (its safety copy and the whole baseline upload),
// how long a second device takes to open it from the hub, and how long one sync cycle
// takes with 1,000 commands waiting to be sent, at 10,000 and 100,000 persons, against
// the stand-in hub on loopback.
// Run: npx vitest bench --run --project backend bench/hub-link.bench.ts
// Prints "hub-link-N: L ms", "hub-open-N: O ms (R rows)" and "hub-cycle-1000-pending-N: C ms".
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { SyncEngine } from '@/hub/engine/SyncEngine'
import { linkTreeToHub } from '@/hub/link/linkTree'
import { openTreeFromHub } from '@/hub/link/openFromHub'
import { useHubProfiles } from '@/hub/testing/hubProfiles'
import { useSignedInHub } from '@/hub/testing/signedInHub'
import { HubTransport } from '@/hub/transport/HubTransport'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import { engineTreeAt } from '@/versions/testing/engineTrees'
import { benchPersonTree, insertInBatches, waitingRename } from './personTrees'
import { runOnce } from './support/benchRun'

const SIZES = [10_000, 100_000]
const PENDING = 1_000

useBackend()
const signedIn = useSignedInHub()
const [desk, laptop] = useHubProfiles(signedIn, [{ username: 'ann', password: 'pw-ann', deviceName: 'Laptop' }])

const binding = (profile: typeof desk) => ({ hubId: profile.hubId, hubUrl: signedIn.hub.url, accountId: profile.accountId })

const lines: string[] = []

bench(
  'hub-link',
  async () => {
    for (const persons of SIZES) {
      desk.use()
      const folder = scratchFolder(desk.home)
      const db = await benchPersonTree(desk.home, persons, folder)
      let started = performance.now()
      const tree = await linkTreeToHub(db, new HubTransport(desk.hubId), binding(desk), {
        name: `Bank ${persons}`,
        backup: () => db.backup(`${folder}/voor-koppelen-bank.sqlite`),
      })
      lines.push(`hub-link-${persons}: ${Math.round(performance.now() - started)} ms`)

      const deviceId = String((await db.query("SELECT value FROM meta WHERE key = 'device_id'"))[0].value)
      await insertInBatches(db, function* () {
        for (let i = 0; i < PENDING; i++) yield* waitingRename(i, `wait-${persons}-${i}`, `Wacht${i}`, { deviceId, accountId: desk.accountId })
      })
      started = performance.now()
      const after = await new SyncEngine(db, new HubTransport(desk.hubId)).cycle()
      if (after.phase !== 'synced') throw new Error(`cycle ended ${after.phase}`)
      lines.push(`hub-cycle-${PENDING}-pending-${persons}: ${Math.round(performance.now() - started)} ms`)
      await treeHost.close(db)

      laptop.use()
      const copy = await engineTreeAt(`${scratchFolder(laptop.home)}/Van de hub.verdalin`)
      started = performance.now()
      const opened = await openTreeFromHub(copy, new HubTransport(laptop.hubId), binding(laptop), tree)
      lines.push(`hub-open-${persons}: ${Math.round(performance.now() - started)} ms (${opened.rows} rows)`)
      await treeHost.close(copy)
    }
  },
  runOnce(() => lines),
)
