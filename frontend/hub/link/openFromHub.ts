// Opening a tree that lives on a hub: a fresh tree here is filled from the hub's
// baseline, all blocks in one batch, so a failure leaves it as it was made.
import { writeDirectly } from '@/tree/directWrites'
import type { TreeDb } from '@/tree/TreeDb'
import { baselineStatements } from '../baselineLoad'
import { SyncError } from '../SyncError'
import type { HubTransport } from '../transport/HubTransport'
import { hubProtocol, hubSchemaVersion } from '../transport/protocol'
import type { BaselineBlock, HubTree } from '../transport/syncWire'
import { hubMetaStatements, type HubBinding } from './hubKeys'

export interface OpenFromHubOptions {
  onBlock?: (received: number) => void
  now?: () => string
}

export async function openTreeFromHub(
  db: Pick<TreeDb, 'executeBatch'>,
  transport: Pick<HubTransport, 'downloadBaseline'>,
  binding: HubBinding,
  tree: Pick<HubTree, 'id' | 'role'>,
  options: OpenFromHubOptions = {},
): Promise<{ hubSeq: number; rows: number }> {
  const blocks: BaselineBlock[] = []
  const asked = new Set<string>()
  let cursor: string | null = null
  let hubSeq = 0
  do {
    const page = await transport.downloadBaseline(tree.id, cursor)
    if (page.schemaVersion !== hubSchemaVersion) {
      throw new SyncError('version', 'schema differs', { protocol: hubProtocol, schemaVersion: page.schemaVersion, hubVersion: '' })
    }
    blocks.push(page.tables)
    hubSeq = page.hubSeq
    options.onBlock?.(blocks.length)
    cursor = page.cursor
    // A hub that hands out the same cursor again would otherwise be asked for ever.
    if (cursor !== null) {
      if (asked.has(cursor)) throw new SyncError('server', 'hub repeated a baseline cursor')
      asked.add(cursor)
    }
  } while (cursor !== null)
  const time = (options.now ?? (() => new Date().toISOString()))()
  await writeDirectly(db, 'hubChanges', [...baselineStatements(blocks), ...hubMetaStatements(binding, tree, hubSeq, time)])
  return { hubSeq, rows: blocks.reduce((sum, block) => sum + Object.values(block).reduce((n, rows) => n + rows.length, 0), 0) }
}
