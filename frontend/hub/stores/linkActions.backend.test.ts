import { readdirSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { i18n } from '@/i18n'
import { createPerson } from '@/records/persons/commands/createPerson'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { hubAccounts } from '../transport/hubAccounts'
import { useSignedInHub } from '../testing/signedInHub'
import { useSyncStores } from '../testing/syncStores'

const { home } = useBackend()
const signedIn = useSignedInHub()

const stores = useSyncStores()

const user = () => ({ id: signedIn.accountId, username: 'ann' })
const meta = async (key: string) => (await stores.trees.liveDb!.query('SELECT value FROM meta WHERE key = ?', [key]))[0]?.value ?? null

async function linkedTree(name: string): Promise<string> {
  expect(await stores.trees.create(scratchFolder(home), name)).toBe(true)
  await stores.trees.execute(createPerson, { sex: 'M', name: { given: 'Jan', surname: 'Visser' } })
  await stores.sync.link(signedIn.hubId, signedIn.hub.url, user(), name)
  await expect.poll(() => stores.sync.status.phase).toBe('synced')
  return String(await meta('hub_tree_id'))
}

describe('the link actions of the sync store', () => {
  it('links the open tree after a backup that is kept, and binds to it at once', async () => {
    const treeId = await linkedTree('Familie Visser')
    expect([stores.sync.hubId, stores.sync.hubUrl, stores.sync.role]).toEqual([signedIn.hubId, signedIn.hub.url, 'owner'])
    expect(readdirSync(`${stores.trees.tree!.path}/backups`).some((file) => file.startsWith('voor-koppelen-'))).toBe(true)
    expect(signedIn.hub.tree(treeId).baseline?.blocks[0].persons).toHaveLength(1)
  })

  it('opens a shared tree under a safe folder named after it and its owner, and unlinks it again', async () => {
    const owner = signedIn.hub.addAccount('a/b', 'pw')
    const treeId = await linkedTree('Gedeeld')
    const hubTree = signedIn.hub.tree(treeId)
    hubTree.ownerId = owner.id
    signedIn.hub.share(treeId, 'ann')
    const folder = scratchFolder(home)
    const shared = { id: treeId, name: 'Familie/Jansen', ownerName: 'a/b', role: 'editor' }
    expect(await stores.sync.openFrom(signedIn.hubId, signedIn.hub.url, user(), shared, folder)).toBe(true)
    const name = i18n.global.t('share.fileName', { name: 'Familie-Jansen', owner: 'a-b' })
    expect(stores.trees.tree!.path).toBe(`${folder}/${name}.verdalin`)
    expect([await meta('shared_by'), await meta('hub_role'), await meta('hub_tree_id')]).toEqual(['a/b', 'editor', treeId])
    expect(await stores.trees.liveDb!.query('SELECT COUNT(*) AS n FROM persons')).toEqual([{ n: 1 }])
    await expect.poll(() => stores.sync.linked).toBe(true)

    await stores.sync.unlink()
    expect(stores.sync.status.phase).toBe('unlinked')
    expect([await meta('hub_tree_id'), await meta('shared_by')]).toEqual([null, 'a/b'])
  })

  it('moves a linked tree to a hub entry registered anew, keeping its account and hub tree', async () => {
    const treeId = await linkedTree('Verhuisd')
    await stores.sync.adoptHub('hub-registered-anew', 'https://hub.example/')
    expect([await meta('hub_id'), await meta('hub_url'), await meta('hub_tree_id'), await meta('hub_account_id')]).toEqual([
      'hub-registered-anew',
      'https://hub.example/',
      treeId,
      signedIn.accountId,
    ])
    expect(stores.sync.hubId).toBe('hub-registered-anew')
  })

  it('forgets the hub the open tree is linked through only after unlinking the tree', async () => {
    await linkedTree('Vergeten')
    const tick = stores.sync.hubsTick
    await stores.sync.forget(signedIn.hubId)
    expect(await meta('hub_tree_id')).toBeNull()
    expect(stores.sync.status.phase).toBe('unlinked')
    expect(stores.sync.hubsTick).toBe(tick + 1)
    expect((await hubAccounts.list()).map((entry) => entry.hubId)).not.toContain(signedIn.hubId)
  })
})
