// The sync store's actions on changes that cannot travel as they are: resolving a
// reviewed conflict, and exporting or discarding what the hub refused for rights.
import { appVersion } from '@/shell/appVersion'
import type { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { WriteBlockedError } from '@/versions/errors'
import { createSnapshot } from '@/versions/snapshots'
import { discardRightsRejected } from '../conflicts/discardRights'
import type { ConflictChoice } from '../conflicts/listConflicts'
import { resolveConflict } from '../conflicts/resolveConflict'
import { exportWaitingCommands, type WaitingExport } from '../conflicts/waitingCommands'

export interface ReviewActionContext {
  trees: ReturnType<typeof useTreeStore>
  boundDb: () => TreeDb | null
  refresh: () => Promise<void>
  /** Plans the cycle that sends the kept values. */
  afterResolve: () => void
}

export function reviewActions({ trees, boundDb, refresh, afterResolve }: ReviewActionContext) {
  /** False when the command is no longer in conflict, or the tree may not be written now. */
  async function resolve(commandId: string, choices: Readonly<Record<string, ConflictChoice>>): Promise<boolean> {
    const db = boundDb()
    const bus = trees.bus
    if (!db || !bus) return false
    let done: boolean
    try {
      done = await resolveConflict(bus, db, commandId, choices)
    } catch (failure) {
      if (failure instanceof WriteBlockedError) return false
      throw failure
    }
    if (done) {
      trees.events.emit('sync.applied', { commands: 0 })
      await refresh()
      afterResolve()
    }
    return done
  }

  async function exportRights(): Promise<WaitingExport | null> {
    const db = boundDb()
    return db ? exportWaitingCommands(db) : null
  }

  async function discardRights(label: string): Promise<number> {
    const db = boundDb()
    if (!db) return 0
    const discarded = await discardRightsRejected(db, () => createSnapshot(db, { kind: 'manual', label, appVersion }))
    trees.events.emit('sync.applied', { commands: 0 })
    await refresh()
    return discarded
  }

  return { resolve, exportRights, discardRights }
}
