// The hub keys of a tree's `meta` table that linking and opening from a hub write,
// and unlinking takes away again.
import type { Statement } from '@/tree/sql'
import { upsertStatement } from '@/tree/statements'

/** Which hub entry, and which account on it, a tree travels through. */
export interface HubBinding {
  hubId: string
  hubUrl: string
  accountId: string
}

export interface BoundHubTree {
  id: string
  role: string
}

/** Every key a link writes; `device_id` is the tree's own and stays. */
export const hubKeys = ['hub_id', 'hub_url', 'hub_tree_id', 'hub_account_id', 'hub_role', 'last_pulled_hub_seq', 'linked_at', 'media_download'] as const

export const metaUpsert = (key: string, value: string): Statement => upsertStatement('meta', { key, value })

export function hubMetaStatements(binding: HubBinding, tree: BoundHubTree, hubSeq: number, time: string): Statement[] {
  return [
    metaUpsert('hub_id', binding.hubId),
    metaUpsert('hub_url', binding.hubUrl),
    metaUpsert('hub_tree_id', tree.id),
    metaUpsert('hub_account_id', binding.accountId),
    metaUpsert('hub_role', tree.role),
    metaUpsert('last_pulled_hub_seq', String(hubSeq)),
    metaUpsert('linked_at', time),
  ]
}
