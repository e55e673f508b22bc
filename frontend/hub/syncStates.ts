// Where a change row stands on its way to the hub, and the only moves it can make.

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
  const next = (syncStates as Record<string, Partial<Record<string, SyncState>>>)[state]?.[event]
  if (!next) throw new SyncStateError(state, event)
  return next
}
