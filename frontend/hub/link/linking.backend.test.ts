import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { createPerson } from '@/records/persons/commands/createPerson'
import { updateName } from '@/records/persons/commands/updateName'
import { insertRows } from '@/records/testing/recordRows'
import { scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { CommandBus } from '@/versions/CommandBus'
import { engineTreeAt, treeState } from '@/versions/testing/engineTrees'
import { SyncEngine } from '../engine/SyncEngine'
import { listConflicts } from '../conflicts/listConflicts'
import { resolveConflict } from '../conflicts/resolveConflict'
import { readHubMeta } from '../hubMeta'
import { SyncError } from '../SyncError'
import { useHubProfiles, type HubProfile } from '../testing/hubProfiles'
import { useSignedInHub } from '../testing/signedInHub'
import { HubTransport } from '../transport/HubTransport'
import { LinkError, linkTreeToHub } from './linkTree'
import { openTreeFromHub } from './openFromHub'
import { unlinkTreeFromHub } from './unlinkTree'

useBackend()
const signedIn = useSignedInHub()
const [desk, laptop, tablet] = useHubProfiles(signedIn, [
  { username: 'ann', password: 'pw-ann', deviceName: 'Laptop' },
  { username: 'ann', password: 'pw-ann', deviceName: 'Tablet' },
])

interface Device {
  profile: HubProfile
  db: TreeDb
  bus: CommandBus
}

const opened: Device[] = []
beforeEach(() => setActivePinia(createPinia()))
afterEach(async () => {
  for (const device of opened.splice(0)) {
    device.profile.use()
    await treeHost.close(device.db)
  }
  desk.use()
})

async function newTree(profile: HubProfile, name: string): Promise<Device> {
  profile.use()
  const db = await engineTreeAt(`${scratchFolder(profile.home)}/${name}.verdalin`)
  const device = { profile, db, bus: new CommandBus(db, createTreeEvents()) }
  opened.push(device)
  return device
}

const binding = (profile: HubProfile) => ({ hubId: profile.hubId, hubUrl: signedIn.hub.url, accountId: profile.accountId })

async function link(device: Device, backups: string[] = []) {
  device.profile.use()
  return linkTreeToHub(device.db, new HubTransport(device.profile.hubId), binding(device.profile), {
    name: 'Familie Visser',
    backup: async () => {
      backups.push('voor-koppelen')
    },
    exclusive: (work) => device.bus.exclusive(work),
  })
}

async function openOn(profile: HubProfile, treeId: string, onBlock?: (n: number) => void): Promise<Device> {
  const device = await newTree(profile, 'Van de hub')
  await openTreeFromHub(device.db, new HubTransport(profile.hubId), binding(profile), { id: treeId, role: 'owner' }, { onBlock })
  return device
}

async function cycle(device: Device) {
  device.profile.use()
  return new SyncEngine(device.db, new HubTransport(device.profile.hubId), { exclusive: (work) => device.bus.exclusive(work) }).cycle()
}

async function execute<Args, Result>(device: Device, command: Parameters<CommandBus['execute']>[0], args: Args): Promise<Result> {
  device.profile.use()
  return (await device.bus.execute(command, args)).result as Result
}

/** The rows that travel, for comparing two devices. */
async function records(device: Device) {
  device.profile.use()
  const { persons, names, relationships, parent_child, facts, notes } = await treeState(device.db)
  return { persons, names, relationships, parent_child, facts, notes }
}

const meta = async (device: Device, key: string) => {
  device.profile.use()
  return (await device.db.query('SELECT value FROM meta WHERE key = ?', [key]))[0]?.value ?? null
}

describe('linking, opening from a hub and unlinking', () => {
  it('links a tree, opens it on a second device, and brings edits made on both to each other', async () => {
    const first = await newTree(desk, 'Familie Visser')
    const jan = await execute<unknown, string>(first, createPerson, { sex: 'M', name: { given: 'Jan', surname: 'Visser' } })
    const deviceBefore = await meta(first, 'device_id')
    const backups: string[] = []
    const tree = await link(first, backups)

    expect(backups).toEqual(['voor-koppelen'])
    expect(tree.role).toBe('owner')
    expect(await meta(first, 'device_id')).not.toBe(deviceBefore)
    expect([await meta(first, 'last_pulled_hub_seq'), await meta(first, 'hub_role'), await meta(first, 'hub_tree_id')]).toEqual(['0', 'owner', tree.id])
    await expect(link(first)).rejects.toEqual(new LinkError('linked'))

    const second = await openOn(laptop, tree.id)
    expect(await records(second)).toEqual(await records(first))
    laptop.use()
    expect((await readHubMeta(second.db)).hubTreeId).toBe(tree.id)

    await execute(first, createPerson, { sex: 'F', name: { given: 'Antje', surname: 'Visser' } })
    const [janName] = await (laptop.use(), second.db.query<{ id: string }>('SELECT id FROM names WHERE person_id = ?', [jan]))
    await execute(second, updateName, { id: janName.id, patch: { given: 'Johannes' } })
    for (const device of [first, second, first]) expect((await cycle(device)).phase).toBe('synced')
    expect(await records(second)).toEqual(await records(first))
    expect((await records(first)).names.map((name) => name.given).sort()).toEqual(['Antje', 'Johannes'])
  })

  it('shows an edit that clashed with the other device for review, and sends the value kept', async () => {
    const first = await newTree(desk, 'Botsing')
    const jan = await execute<unknown, string>(first, createPerson, { sex: 'M', name: { given: 'Jan', surname: 'Visser' } })
    const tree = await link(first)
    const second = await openOn(laptop, tree.id)
    const [name] = await (desk.use(), first.db.query<{ id: string }>('SELECT id FROM names WHERE person_id = ?', [jan]))
    await execute(first, updateName, { id: name.id, patch: { given: 'Johan' } })
    expect((await cycle(first)).phase).toBe('synced')
    await execute(second, updateName, { id: name.id, patch: { given: 'Johannes' } })
    expect((await cycle(second)).phase).toBe('review')

    laptop.use()
    const [entry] = await listConflicts(second.db)
    expect(entry.fields).toMatchObject([{ field: 'given', kind: 'field', base: 'Jan', mine: 'Johannes', theirs: 'Johan', conflicting: true }])
    expect(await resolveConflict(second.bus, second.db, entry.commandId, { [entry.fields[0].key]: 'mine' })).toBe(true)
    for (const device of [second, first]) expect((await cycle(device)).phase).toBe('synced')
    expect((await records(first)).names.map((row) => row.given)).toEqual(['Johannes'])
    expect(await records(second)).toEqual(await records(first))
  })

  it('asks the hub nothing when the backup before linking fails', async () => {
    const device = await newTree(desk, 'Geen kopie')
    const heard = signedIn.hub.heard.filter((request) => request.url.startsWith('/v1/trees')).length
    const linking = linkTreeToHub(device.db, new HubTransport(desk.hubId), binding(desk), {
      name: 'Geen kopie',
      backup: () => Promise.reject(new Error('disk full')),
    })
    await expect(linking).rejects.toThrow('disk full')
    expect(signedIn.hub.heard.filter((request) => request.url.startsWith('/v1/trees')).length).toBe(heard)
    expect((await readHubMeta(device.db)).hubTreeId).toBeNull()
  })

  it('refuses to link from a private branch before it makes a backup', async () => {
    const device = await newTree(desk, 'Tak')
    await insertRows(device.db, [['branches', [{ id: 'b1', name: 'Hypothese', created_at: '2026-01-01T00:00:00.000Z' }]]])
    await device.db.executeBatch([{ sql: "INSERT INTO meta (key, value) VALUES ('active_branch', 'b1') ON CONFLICT(key) DO UPDATE SET value = excluded.value" }])
    const backups: string[] = []
    await expect(link(device, backups)).rejects.toEqual(new LinkError('not_main'))
    expect(backups).toEqual([])
  })

  it('leaves the tree unlinked when the upload fails, and fills the same hub tree at the next try', async () => {
    const device = await newTree(desk, 'Halverwege')
    await execute(device, createPerson, { sex: 'M', name: { given: 'Pieter' } })
    const trees = signedIn.hub.trees.size
    signedIn.hub.refuseNext('POST', /\/baseline$/, 500, 'disk_full')
    await expect(link(device)).rejects.toBeInstanceOf(SyncError)
    expect((await readHubMeta(device.db)).hubTreeId).toBeNull()
    expect(signedIn.hub.trees.size).toBe(trees + 1)

    const tree = await link(device)
    expect(signedIn.hub.trees.size).toBe(trees + 1)
    expect(signedIn.hub.tree(tree.id).baseline?.blocks[0].persons).toHaveLength(1)
    expect(await meta(device, 'hub_link_unfinished')).toBeNull()
  })

  it('unlinks a tree as a tree of this computer, and a third device opens it from the hub', async () => {
    const first = await newTree(desk, 'Ontkoppelen')
    await execute(first, createPerson, { sex: 'M', name: { given: 'Sjoerd' } })
    const tree = await link(first)
    await execute(first, createPerson, { sex: 'F', name: { given: 'Grietje' } })
    expect((await cycle(first)).phase).toBe('synced')
    await first.db.executeBatch([
      { sql: "INSERT INTO meta (key, value) VALUES ('shared_by', 'Ann'), ('media_download', 'request'), ('branch_status_agreed.b1', 'open')" },
      { sql: "UPDATE changes SET sync_state = 'obsolete' WHERE seq = (SELECT MIN(seq) FROM changes)" },
    ])
    const deviceId = await meta(first, 'device_id')

    await unlinkTreeFromHub(first.db)
    expect(await first.db.query("SELECT key FROM meta WHERE key LIKE 'hub%' OR key IN ('linked_at', 'last_pulled_hub_seq', 'media_download') OR key LIKE 'branch_status%'")).toEqual([])
    expect([await meta(first, 'device_id'), await meta(first, 'shared_by')]).toEqual([deviceId, 'Ann'])
    expect(await first.db.query('SELECT DISTINCT sync_state FROM changes ORDER BY 1')).toEqual([{ sync_state: 'local' }, { sync_state: 'obsolete' }])
    expect(await first.db.query('SELECT COUNT(*) AS n FROM changes WHERE hub_seq IS NOT NULL')).toEqual([{ n: 0 }])

    const { blocks: linked, hubSeq } = signedIn.hub.tree(tree.id).baseline!
    signedIn.hub.setBaseline(tree.id, [...linked, {}, {}], undefined, hubSeq)
    const blocks: number[] = []
    const third = await openOn(tablet, tree.id, (n) => blocks.push(n))
    expect(blocks).toEqual([1, 2, 3])
    expect((await records(third)).persons).toHaveLength(1)
    // The baseline was taken at linking; the change after it comes with the first pull.
    expect((await cycle(third)).phase).toBe('synced')
    expect((await records(third)).persons).toHaveLength(2)
  })

  it('opens nothing of a baseline an older program stored', async () => {
    const first = await newTree(desk, 'Oud')
    const tree = await link(first)
    signedIn.hub.setBaseline(tree.id, [{ persons: [{ id: 'p-old', sex: 'U' }] }], 5)
    const device = await newTree(laptop, 'Oud van de hub')
    const before = await treeState(device.db)
    const failure = await openTreeFromHub(device.db, new HubTransport(laptop.hubId), binding(laptop), { id: tree.id, role: 'owner' }).catch((error: unknown) => error)
    expect(failure).toMatchObject({ kind: 'version', message: 'schema differs', hub: { protocol: 1, schemaVersion: 5, hubVersion: '' } })
    expect(await treeState(device.db)).toEqual(before)
  })
})
