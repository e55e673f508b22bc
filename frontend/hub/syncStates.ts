// Where a change row stands on its way to the hub, and the only moves it can make.
import { ownValue } from '@/shell/lib/ownValue'

export type SyncState = 'local' | 'pending' | 'synced' | 'rejected_rights' | 'conflict' | 'obsolete'

export type SyncEvent = 'queue' | 'accept' | 'reject_rights' | 'conflict' | 'rights_back' | 'discard' | 'resolve'

export const syncStates: Readonly<Record<SyncState, Partial<Record<SyncEvent, SyncState>>>> = {
  local: { queue: 'pending' },
  pending: { accept: 'synced', reject_rights: 'rejected_rights', conflict: 'conflict' },
  rejected_rights: { rights_back: 'pending', discard: 'obsolete' },
  conflict: { resolve: 'obsolete' },
  synced: {},
  obsolete: {},
}

export class SyncStateError extends Error {
  override readonly name = 'SyncStateError'

  constructor(
    readonly from: string,
    readonly event: string,
  ) {
    super(`sync state ${from} has no transition for ${event}`)
  }
}

export function nextSyncState(state: string, event: string): SyncState {
  const moves = ownValue<Partial<Record<string, SyncState>>>(syncStates, state)
  const next = moves ? ownValue(moves, event) : undefined
  if (!next) throw new SyncStateError(state, event)
  return next
}
