// What every shared-branch routine works with: the tree, the hub transport and the
// hub tree, the command bus's exclusive section, and the size limits of a push.
import type { TreeDb } from '@/tree/TreeDb'
import { partBytes as defaultPartBytes } from '../commandParts'
import type { HubTransport } from '../transport/HubTransport'

/** What the shared-branch routines ask of the hub. */
export type BranchTransport = Pick<HubTransport, 'listBranches' | 'pushBranch' | 'pushBranchPart' | 'pullBranch' | 'setBranchStatus'>

export interface SharedBranchOptions {
  now?: () => string
  /** Runs work inside the command bus's exclusive section; without it the work runs directly. */
  exclusive?: <T>(work: () => Promise<T>) => Promise<T>
  pushBytes?: number
  partBytes?: number
}

export interface SharedBranchContext {
  db: Pick<TreeDb, 'query' | 'executeBatch'>
  transport: BranchTransport
  hubTreeId: string
  now: () => string
  exclusive: <T>(work: () => Promise<T>) => Promise<T>
  pushBytes: number
  partBytes: number
}

export const defaultPushBytes = 6 * 1024 * 1024

export function sharedBranchContext(
  db: SharedBranchContext['db'],
  transport: BranchTransport,
  hubTreeId: string,
  options: SharedBranchOptions = {},
): SharedBranchContext {
  return {
    db,
    transport,
    hubTreeId,
    now: options.now ?? (() => new Date().toISOString()),
    exclusive: options.exclusive ?? ((work) => work()),
    pushBytes: options.pushBytes ?? defaultPushBytes,
    partBytes: options.partBytes ?? defaultPartBytes,
  }
}
