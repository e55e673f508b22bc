// Linking a tree of this computer to a hub: a new hub tree gets the tree's whole
// content as its baseline, and only then does the tree learn its hub keys.
import { readMeta } from '@/tree/keyValues'
import { writeDirectly } from '@/tree/directWrites'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'
import { readActiveBranch } from '@/versions/activeBranch'
import { mainBranch } from '@/versions/branchRecord'
import { buildBaseline } from '../baseline'
import { isLinked, readHubMeta } from '../hubMeta'
import { SyncError } from '../SyncError'
import type { HubTransport } from '../transport/HubTransport'
import { hubSchemaVersion } from '../transport/protocol'
import { hubMetaStatements, metaUpsert, type BoundHubTree, type HubBinding } from './hubKeys'

export type LinkErrorCode = 'linked' | 'not_main'

const linkErrorTexts: Readonly<Record<LinkErrorCode, string>> = {
  linked: 'this tree is linked to a hub already',
  not_main: 'a tree is linked from its main line: switch back first',
}

export class LinkError extends Error {
  override readonly name = 'LinkError'

  constructor(readonly code: LinkErrorCode) {
    super(linkErrorTexts[code])
  }
}

export type LinkTransport = Pick<HubTransport, 'createTree' | 'uploadBaseline'>

export interface LinkOptions {
  name: string
  backup: () => Promise<void>
  exclusive?: <T>(work: () => Promise<T>) => Promise<T>
  now?: () => string
}

/**
 * The hub tree an earlier link made before its upload failed. The protocol cannot
 * remove a hub tree, so the next link of this tree through the same account fills that
 * one instead of leaving a second empty tree behind.
 */
const unfinishedKey = 'hub_link_unfinished'

interface UnfinishedLink {
  hubId: string
  accountId: string
  treeId: string
}

async function readUnfinished(db: Pick<TreeDb, 'query'>, binding: HubBinding): Promise<string | null> {
  const text = await readMeta(db, unfinishedKey)
  if (text === null) return null
  try {
    const left = JSON.parse(text) as Partial<UnfinishedLink>
    return left.hubId === binding.hubId && left.accountId === binding.accountId && typeof left.treeId === 'string' ? left.treeId : null
  } catch {
    return null
  }
}

async function uploadInto(transport: LinkTransport, db: TreeDb, treeId: string): Promise<void> {
  await transport.uploadBaseline(treeId, hubSchemaVersion, await buildBaseline(db))
}

export async function linkTreeToHub(db: TreeDb, transport: LinkTransport, binding: HubBinding, options: LinkOptions): Promise<BoundHubTree> {
  const exclusive = options.exclusive ?? ((work) => work())
  const now = options.now ?? (() => new Date().toISOString())
  return exclusive(async () => {
    if (isLinked(await readHubMeta(db))) throw new LinkError('linked')
    if ((await readActiveBranch(db)) !== mainBranch) throw new LinkError('not_main')
    await options.backup()
    let tree: BoundHubTree | null = null
    const unfinished = await readUnfinished(db, binding)
    if (unfinished !== null) {
      try {
        await uploadInto(transport, db, unfinished)
        tree = { id: unfinished, role: 'owner' }
      } catch (failure) {
        // Gone from the hub, or no longer ours: a new hub tree is made below.
        if (!(failure instanceof SyncError) || (failure.kind !== 'not_found' && failure.kind !== 'refused' && failure.kind !== 'server')) throw failure
      }
    }
    if (tree === null) {
      const created = await transport.createTree(options.name)
      try {
        await uploadInto(transport, db, created.id)
      } catch (failure) {
        const left: UnfinishedLink = { hubId: binding.hubId, accountId: binding.accountId, treeId: created.id }
        await writeDirectly(db, 'sync', [metaUpsert(unfinishedKey, JSON.stringify(left))]).catch(() => undefined)
        throw failure
      }
      tree = created
    }
    await writeDirectly(db, 'sync', [
      metaUpsert('device_id', uuidV7()),
      ...hubMetaStatements(binding, tree, 0, now()),
      { sql: 'DELETE FROM meta WHERE key = ?', params: [unfinishedKey] },
    ])
    return tree
  })
}
