// The sync columns a new change row gets: who made it, on which hub state, and
// whether it waits to be sent.
import type { Row } from '@/tree/sql'
import { mainBranch } from '@/versions/branchRecord'
import { isLinked, type HubMeta } from './hubMeta'
import { nextSyncState, type SyncState } from './syncStates'
import { isSyncable } from './syncTables'

export interface ChangeSyncColumns {
  author_id: string | null
  base_hub_seq: number | null
  sync_state: SyncState
}

/** `row` is the full row after the change, or before it for a delete. */
export function syncColumnsForChange(meta: HubMeta, branchId: string, table: string, row: Row | null, shared = false): ChangeSyncColumns {
  if (!isLinked(meta)) return { author_id: null, base_hub_seq: null, sync_state: 'local' }
  const travels = isSyncable(table, row)
  if (branchId !== mainBranch && shared && travels) {
    return { author_id: meta.accountId, base_hub_seq: null, sync_state: nextSyncState('local', 'queue') }
  }
  if (branchId === mainBranch && travels) {
    return { author_id: meta.accountId, base_hub_seq: meta.lastPulledHubSeq, sync_state: nextSyncState('local', 'queue') }
  }
  return { author_id: meta.accountId, base_hub_seq: null, sync_state: 'local' }
}
