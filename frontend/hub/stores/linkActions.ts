// The sync store's actions that make a tree a hub tree or a tree of this computer
// again: link, open from a hub, adopt a hub entry, unlink, and forget a hub.
import type { Ref } from 'vue'
import { i18n } from '@/i18n'
import { safeTreeFolderName } from '@/tree/manager/treePaths'
import { writeDirectly } from '@/tree/directWrites'
import type { useTreeStore } from '@/tree/stores/tree'
import type { HubUser } from '../backendCommands'
import { metaUpsert, type HubBinding } from '../link/hubKeys'
import { linkTreeToHub } from '../link/linkTree'
import { openTreeFromHub } from '../link/openFromHub'
import { unlinkTreeFromHub } from '../link/unlinkTree'
import { hubAccounts } from '../transport/hubAccounts'
import { HubTransport } from '../transport/HubTransport'
import type { HubTree } from '../transport/syncWire'

export interface LinkActionContext {
  trees: ReturnType<typeof useTreeStore>
  /** Binds the store anew to the open tree, after its hub keys changed. */
  rebind: () => Promise<void>
  /** The hub the bound tree is linked through. */
  boundHubId: Readonly<Ref<string | null>>
  hubsTick: Ref<number>
}

export function linkActions({ trees, rebind, boundHubId, hubsTick }: LinkActionContext) {
  const { t } = i18n.global
  /** The open tree, never a view of its past. */
  const openDb = () => (trees.viewing ? null : (trees.tree?.db ?? null))

  async function link(hubId: string, hubUrl: string, user: HubUser, name: string): Promise<void> {
    const db = openDb()
    const bus = trees.bus
    if (!db) return
    await linkTreeToHub(db, new HubTransport(hubId), { hubId, hubUrl, accountId: user.id }, {
      name,
      backup: async () => {
        if ((await trees.backup('voor-koppelen')) === null) throw new Error(trees.error ?? 'backup failed')
      },
      exclusive: bus ? (work) => bus.exclusive(work) : undefined,
    })
    await rebind()
  }

  async function openFrom(hubId: string, hubUrl: string, user: HubUser, tree: HubTree, folder: string): Promise<boolean> {
    const name = tree.ownerName ? t('share.fileName', { name: tree.name, owner: tree.ownerName }) : tree.name
    // A hub's names may hold anything; the folder is named after them only as far as that is safe.
    if (!(await trees.create(folder, safeTreeFolderName(name, tree.id)))) return false
    const db = openDb()
    if (!db) return false
    const binding: HubBinding = { hubId, hubUrl, accountId: user.id }
    await openTreeFromHub(db, new HubTransport(hubId), binding, tree)
    if (tree.ownerName) await writeDirectly(db, 'sync', [metaUpsert('shared_by', tree.ownerName)])
    trees.events.emit('sync.applied', { commands: 0 })
    await rebind()
    return true
  }

  /** Moves a linked tree to a hub entry registered anew for the same hub. */
  async function adoptHub(hubId: string, hubUrl: string): Promise<void> {
    const db = openDb()
    if (!db || boundHubId.value === null || boundHubId.value === hubId) return
    await writeDirectly(db, 'sync', [metaUpsert('hub_id', hubId), metaUpsert('hub_url', hubUrl)])
    await rebind()
  }

  async function unlink(): Promise<void> {
    const db = openDb()
    if (!db) return
    await unlinkTreeFromHub(db)
    await rebind()
  }

  async function forget(hubId: string): Promise<void> {
    if (boundHubId.value === hubId) await unlink()
    await hubAccounts.forget(hubId)
    hubsTick.value++
  }

  return { link, openFrom, adoptHub, unlink, forget }
}
