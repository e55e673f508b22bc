// Which tree a hub's wipe order is for, and whether this device may carry it out.
import { readMeta } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'
import type { WipeOrder } from '../transport/adminWire'

export interface HubLink {
  hubId: string | null
  hubTreeId: string | null
}

/** A wipe order with the hub it came from. */
export interface HubWipeOrder extends WipeOrder {
  hubId: string
}

export async function readHubLink(db: Pick<TreeDb, 'query'>): Promise<HubLink> {
  const [hubId, hubTreeId] = await Promise.all([readMeta(db, 'hub_id'), readMeta(db, 'hub_tree_id')])
  return { hubId: hubId || null, hubTreeId: hubTreeId || null }
}

export function findWipeOrder(orders: readonly HubWipeOrder[], link: HubLink): HubWipeOrder | null {
  if (link.hubId === null || link.hubTreeId === null) return null
  return orders.find((order) => order.hubId === link.hubId && order.treeId === link.hubTreeId) ?? null
}

/**
 * Only a copy that came to this device through someone else's share is ever removed
 * on a hub's word: the owner's own tree stays, whatever a hub asks.
 */
export async function cameThroughShare(db: Pick<TreeDb, 'query'>): Promise<boolean> {
  const [sharedBy, role] = await Promise.all([readMeta(db, 'shared_by'), readMeta(db, 'hub_role')])
  return Boolean(sharedBy) && role !== null && role !== 'owner'
}
