// What synchronisation shows everywhere: the phase of the open tree and how many of
// its commands wait, were refused for rights, or wait for review.
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from '@/versions/branchRecord'
import type { VersionVerdict } from '../merge/versionVerdict'
import type { SyncError, SyncErrorKind } from '../SyncError'

export type SyncPhase = 'unlinked' | 'version' | 'paused' | 'syncing' | 'offline' | 'auth' | 'revoked' | 'error' | 'review' | 'rights' | 'pending' | 'synced'

export interface SyncCounts {
  pending: number
  rights: number
  review: number
}

export interface HubSyncStatus extends SyncCounts {
  phase: SyncPhase
  lastSyncAt: string | null
  version: VersionVerdict | null
  error: SyncErrorKind | null
  endedAt?: string | null
}

export interface SyncState {
  linked: boolean
  /** The active branch is a private one: it never travels. */
  paused: boolean
  running: boolean
  lastError: SyncError | null
  version: VersionVerdict | null
  lastSyncAt: string | null
  counts: SyncCounts
}

/** Commands per state; an undone command counts only while it waits for review. */
export async function syncCounts(db: Pick<TreeDb, 'query'>, branchId: string = mainBranch): Promise<SyncCounts> {
  const rows = await db.query<{ sync_state: string; n: number }>(
    `SELECT sync_state, COUNT(DISTINCT command_id) AS n FROM changes
      WHERE branch_id = ? AND sync_state IN ('pending', 'rejected_rights', 'conflict') AND (undone = 0 OR sync_state = 'conflict')
      GROUP BY sync_state`,
    [branchId],
  )
  const count = (state: string) => rows.find((row) => row.sync_state === state)?.n ?? 0
  return { pending: count('pending'), rights: count('rejected_rights'), review: count('conflict') }
}

const errorPhases = new Set<SyncErrorKind>(['offline', 'auth', 'revoked'])

export function buildSyncStatus(state: SyncState): HubSyncStatus {
  if (!state.linked) return { phase: 'unlinked', pending: 0, rights: 0, review: 0, lastSyncAt: state.lastSyncAt, version: null, error: null }
  const base = { ...state.counts, lastSyncAt: state.lastSyncAt, version: null, error: null }
  if (state.version) return { ...base, phase: 'version', version: state.version }
  if (state.paused) return { ...base, phase: 'paused' }
  if (state.running) return { ...base, phase: 'syncing' }
  const failure = state.lastError
  if (failure && errorPhases.has(failure.kind)) {
    return failure.kind === 'revoked' ? { ...base, phase: 'revoked', endedAt: failure.endedAt } : { ...base, phase: failure.kind as SyncPhase }
  }
  if (failure) return { ...base, phase: 'error', error: failure.kind }
  if (state.counts.review > 0) return { ...base, phase: 'review' }
  if (state.counts.rights > 0) return { ...base, phase: 'rights' }
  if (state.counts.pending > 0) return { ...base, phase: 'pending' }
  return { ...base, phase: 'synced' }
}
