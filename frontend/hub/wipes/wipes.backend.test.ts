import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { i18n } from '@/i18n'
import { createPerson } from '@/records/persons/commands/createPerson'
import { useTreeStore } from '@/tree/stores/tree'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import { useSyncStore } from '../stores/sync'
import { useHubProfiles, type HubProfile } from '../testing/hubProfiles'
import { useSignedInHub } from '../testing/signedInHub'

useBackend()
const signedIn = useSignedInHub()
const [desk, laptop] = useHubProfiles(signedIn, [{ username: 'bob', password: 'pw-bob', deviceName: 'Laptop' }])

/** The stores of one device; the channel points at it until the test moves on. */
function storesOn(profile: HubProfile) {
  profile.use()
  setActivePinia(createPinia())
  return { trees: useTreeStore(), sync: useSyncStore() }
}

let current: ReturnType<typeof storesOn> | null = null
afterEach(async () => {
  await current?.trees.close()
  current = null
  desk.use()
})

/** A tree of the desk's owner, linked to the hub, closed again; gives its path and hub tree id. */
async function ownersTree(name: string): Promise<{ path: string; treeId: string }> {
  current = storesOn(desk)
  const { trees, sync } = current
  expect(await trees.create(scratchFolder(desk.home), name)).toBe(true)
  await trees.execute(createPerson, { sex: 'M', name: { given: 'Jan', surname: 'Visser' } })
  await sync.link(desk.hubId, signedIn.hub.url, { id: desk.accountId, username: 'ann' }, name)
  await expect.poll(() => sync.status.phase).toBe('synced')
  const path = trees.tree!.path
  const treeId = String((await trees.liveDb!.query("SELECT value FROM meta WHERE key = 'hub_tree_id'"))[0].value)
  await trees.close()
  return { path, treeId }
}

const deviceId = (name: string) => [...signedIn.hub.devices.values()].find((device) => device.name === name)!.id

describe('wipe orders', () => {
  it('remove the shared copy after a backup and a file of the own changes, and never the owner\'s', async () => {
    const owner = await ownersTree('Familie Visser')
    const share = signedIn.hub.share(owner.treeId, 'bob')

    current = storesOn(laptop)
    const { trees, sync } = current
    const folder = scratchFolder(laptop.home)
    const hubTree = { id: owner.treeId, name: 'Familie Visser', ownerName: 'ann', role: 'editor' }
    expect(await sync.openFrom(laptop.hubId, signedIn.hub.url, { id: laptop.accountId, username: 'bob' }, hubTree, folder)).toBe(true)
    await expect.poll(() => sync.status.phase).toBe('synced')
    const shared = trees.tree!.path

    signedIn.hub.revoke(signedIn.hub.tree(owner.treeId), share, true)
    await trees.execute(createPerson, { sex: 'F', name: { given: 'Antje', surname: 'Visser' } })
    await sync.syncNow()
    await expect.poll(() => sync.wiped).not.toBeNull()

    expect(trees.tree).toBeNull()
    expect(existsSync(shared)).toBe(false)
    const tree = shared.slice(folder.length + 1, -'.verdalin'.length)
    const documents = `${laptop.home}/Documents`
    expect(readdirSync(documents).filter((file) => file.startsWith(`${tree}-voor-wissen-`) && file.endsWith('.sqlite'))).toHaveLength(1)
    const exportName = i18n.global.t('share.wipeExportName', { tree, date: new Date().toISOString().slice(0, 10) })
    expect(sync.wiped!.saved).toBe(`${documents}/${exportName}`)
    const saved = JSON.parse(readFileSync(`${documents}/${exportName}`, 'utf8'))
    expect(saved).toMatchObject({ format: 'verdalin-waiting-commands', hubTreeId: owner.treeId, commands: [{ type: 'person.create' }] })
    expect(signedIn.hub.wipeOrders.filter((order) => order.deviceId === deviceId('Laptop'))).toEqual([])
    expect(share.wipes.every((wipe) => wipe.doneAt !== null)).toBe(true)

    desk.use()
    expect(existsSync(owner.path)).toBe(true)
    const db = await treeHost.open(owner.path)
    expect(await db.query('SELECT COUNT(*) AS n FROM persons')).toEqual([{ n: 1 }])
    await treeHost.close(db)
  })

  it('remove a closed shared copy from the recent list, with no file when nothing waited to be sent', async () => {
    const owner = await ownersTree('Familie Bakker')
    const share = signedIn.hub.share(owner.treeId, 'bob', 'read')
    current = storesOn(laptop)
    const { trees, sync } = current
    const folder = scratchFolder(laptop.home)
    const hubTree = { id: owner.treeId, name: 'Familie Bakker', ownerName: 'ann', role: 'viewer' }
    expect(await sync.openFrom(laptop.hubId, signedIn.hub.url, { id: laptop.accountId, username: 'bob' }, hubTree, folder)).toBe(true)
    const shared = trees.tree!.path
    await trees.close()
    signedIn.hub.revoke(signedIn.hub.tree(owner.treeId), share, true)

    await sync.sweepWipes()
    expect(existsSync(shared)).toBe(false)
    expect(sync.wiped).toMatchObject({ saved: null })
    const tree = shared.slice(folder.length + 1, -'.verdalin'.length)
    const documents = readdirSync(`${laptop.home}/Documents`).filter((file) => file.startsWith(tree))
    expect(documents).toEqual([expect.stringMatching(/-voor-wissen-.+\.sqlite$/)])
    expect(signedIn.hub.wipeOrders.filter((order) => order.treeId === owner.treeId)).toEqual([])
  })

  it('leave the owner\'s own tree alone, open or closed, whatever the hub orders', async () => {
    const owner = await ownersTree('Eigen boom')
    const order = { id: 'order-own', treeId: owner.treeId, deviceId: deviceId('Desk') }
    signedIn.hub.wipeOrders.push(order)
    current = storesOn(desk)
    await current.sync.sweepWipes()
    expect(await treeHost.listRecent()).toContain(owner.path)
    expect(existsSync(owner.path)).toBe(true)
    expect(await current.trees.openPath(owner.path)).toBe(true)
    await current.sync.sweepWipes()
    expect(current.trees.tree?.path).toBe(owner.path)
    expect(existsSync(owner.path)).toBe(true)
    expect(signedIn.hub.wipeOrders).toContainEqual(order)
  })
})
