import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import type { StandInHub } from '../../../tests/support/standInHub'
import { createTreeEvents, type TreeEvents } from '@/tree/events/treeEvents'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { createBranch } from '@/versions/branches'
import type { Command } from '@/versions/command'
import { CommandBus } from '@/versions/CommandBus'
import { engineTree } from '@/versions/testing/engineTrees'
import { SyncError } from '../SyncError'
import { HubTransport } from '../transport/HubTransport'
import { hubSchemaVersion } from '../transport/protocol'
import { useSignedInHub } from '../testing/signedInHub'
import { SyncEngine } from './SyncEngine'

const { home } = useBackend()

const signedIn = useSignedInHub({ pageSize: 3, sliceRows: 1 })
let hub: StandInHub
let hubId = ''
let accountId = ''
beforeAll(() => {
  ;({ hub, hubId, accountId } = signedIn)
})

/** One computer's copy of the hub tree: its database, command bus, events and engine. */
interface Device {
  db: TreeDb
  bus: CommandBus
  events: TreeEvents
  engine: SyncEngine
  applied: number[]
}

const opened: TreeDb[] = []
afterEach(async () => {
  for (const db of opened.splice(0)) await treeHost.close(db)
})

async function device(hubTreeId: string, deviceId: string, options: { pushBytes?: number; partBytes?: number } = {}): Promise<Device> {
  const db = await engineTree(home)
  opened.push(db)
  await db.executeBatch([
    { sql: 'UPDATE meta SET value = ? WHERE key = ?', params: [deviceId, 'device_id'] },
    ...[
      ['hub_id', hubId],
      ['hub_tree_id', hubTreeId],
      ['hub_account_id', accountId],
      ['last_pulled_hub_seq', '0'],
    ].map((params) => ({ sql: 'INSERT INTO meta (key, value) VALUES (?, ?)', params })),
  ])
  const events = createTreeEvents()
  const bus = new CommandBus(db, events)
  const applied: number[] = []
  events.on('sync.applied', ({ commands }) => applied.push(commands))
  const engine = new SyncEngine(db, new HubTransport(hubId), { events, exclusive: (work) => bus.exclusive(work), ...options })
  return { db, bus, events, engine, applied }
}

const addPerson: Command<{ id: string; given: string }, void> = {
  type: 'person.create',
  label: () => 'Persoon toegevoegd',
  run({ id, given }, tx) {
    tx.insert('persons', { id, sex: 'U' })
    tx.insert('names', { id: `${id}-n`, person_id: id, is_primary: 1, given, surname: 'Visser' })
  },
}

const rename: Command<{ id: string; given: string }, void> = {
  type: 'name.update',
  label: () => 'Naam gewijzigd',
  run: ({ id, given }, tx) => tx.update('names', `${id}-n`, { given }),
}

const given = async (db: TreeDb, id: string) => (await db.query<{ given: string }>('SELECT given FROM names WHERE id = ?', [`${id}-n`]))[0]?.given ?? null

let hubTree = ''
beforeEach(async () => {
  setActivePinia(createPinia())
  hubTree = (await new HubTransport(hubId).createTree('Familie Visser')).id
  hub.schemaVersion = hubSchemaVersion
})

describe('a sync cycle between two devices', () => {
  it('carries a change from one device to the other and back, settling each in hub order', async () => {
    const desk = await device(hubTree, 'desk')
    const laptop = await device(hubTree, 'laptop')
    await desk.bus.executeNow(addPerson, { id: 'jan', given: 'Jan' })
    expect(await desk.engine.status()).toMatchObject({ phase: 'pending', pending: 1 })

    expect(await desk.engine.cycle()).toMatchObject({ phase: 'synced', pending: 0, rights: 0, review: 0, error: null })
    expect(await desk.db.query("SELECT DISTINCT sync_state FROM changes WHERE command_type = 'person.create'")).toEqual([{ sync_state: 'synced' }])

    expect(await laptop.engine.cycle()).toMatchObject({ phase: 'synced' })
    expect(await given(laptop.db, 'jan')).toBe('Jan')
    expect(laptop.applied).toEqual([1])

    await laptop.bus.executeNow(rename, { id: 'jan', given: 'Johannes' })
    await laptop.engine.cycle()
    await desk.engine.cycle()
    expect(await given(desk.db, 'jan')).toBe('Johannes')
    expect(await desk.db.query("SELECT value FROM meta WHERE key = 'hub_role'")).toEqual([{ value: 'owner' }])
  })

  it('sends a command larger than a push alone in parts, and takes one the hub sends in pieces', async () => {
    const desk = await device(hubTree, 'desk', { pushBytes: 900, partBytes: 400 })
    const laptop = await device(hubTree, 'laptop')
    const family: Command<void, void> = {
      type: 'person.create',
      label: () => 'Gezin toegevoegd',
      run: (_args, tx) => {
        for (const id of ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h']) tx.insert('persons', { id, sex: 'U' })
      },
    }
    await desk.bus.executeNow(addPerson, { id: 'jan', given: 'Jan' })
    await desk.bus.executeNow(family, undefined)
    hub.heard.length = 0
    expect(await desk.engine.cycle()).toMatchObject({ phase: 'synced' })
    const pushes = hub.heard.filter((heard) => heard.method === 'POST').map((heard) => heard.url.replace(/^.*\//, ''))
    expect(pushes[0]).toBe('push')
    expect(pushes.slice(1).every((url) => url === 'parts')).toBe(true)
    expect(pushes.length).toBeGreaterThan(2)

    await laptop.engine.cycle()
    expect(hub.heard.some((heard) => heard.url.includes('offset='))).toBe(true)
    expect(await laptop.db.query("SELECT id FROM persons WHERE id IN ('a', 'b', 'c', 'd', 'e', 'f', 'g', 'h')")).toHaveLength(8)
  })

  it('asks nothing of the hub on a private branch', async () => {
    const desk = await device(hubTree, 'desk')
    await createBranch(desk.db, 'Hypothese')
    hub.heard.length = 0
    expect(await desk.engine.cycle()).toMatchObject({ phase: 'paused' })
    expect(hub.heard).toEqual([])
  })

  it('keeps the version verdict through failed cycles until one goes well', async () => {
    const desk = await device(hubTree, 'desk')
    hub.schemaVersion = hubSchemaVersion + 1
    expect(await desk.engine.cycle()).toMatchObject({ phase: 'version', version: { update: 'app' } })

    const offline = new SyncEngine(desk.db, { pull: async () => Promise.reject(new SyncError('offline', 'no connection')), push: desk.engine.transport.push, pushPart: desk.engine.transport.pushPart })
    offline.version = desk.engine.version
    expect(await offline.cycle()).toMatchObject({ phase: 'version' })

    hub.schemaVersion = hubSchemaVersion
    expect(await desk.engine.cycle()).toMatchObject({ phase: 'synced', version: null })
  })

  it('shows being offline, and any other failure as an error of its kind', async () => {
    const desk = await device(hubTree, 'desk')
    const failing = (failure: unknown) => new SyncEngine(desk.db, { pull: async () => Promise.reject(failure), push: desk.engine.transport.push, pushPart: desk.engine.transport.pushPart })
    expect(await failing(new SyncError('offline', 'no connection')).cycle()).toMatchObject({ phase: 'offline', error: null })
    expect(await failing(new Error('disk full')).cycle()).toMatchObject({ phase: 'error', error: 'server' })
  })
})
