// The back-end commands around whole trees: create, open and close databases,
// restore and prune backups, and the list of recently opened trees.
import { invoke } from '@/shell/platform/channel'
import { useSaveStore } from './stores/save'
import { TreeDb, type WriteTracker } from './TreeDb'

export interface TreeHost {
  create(path: string): Promise<TreeDb>
  open(path: string): Promise<TreeDb>
  close(db: TreeDb): Promise<void>
  restoreBackup(treePath: string, backupPath: string): Promise<void>
  pruneBackups(treePath: string, prefix: string, keep: number): Promise<void>
  listRecent(): Promise<string[]>
  addRecent(path: string): Promise<void>
}

/** A host whose handles report their batches to the given tracker. */
export function createTreeHost(tracker: WriteTracker): TreeHost {
  return {
    async create(path) {
      return new TreeDb(await invoke<string>('create_tree', { path }), tracker)
    },
    async open(path) {
      return new TreeDb(await invoke<string>('open_tree', { path }), tracker)
    },
    async close(db) {
      db.closing = true
      await invoke('close_tree', { tree: db.treeId })
    },
    async restoreBackup(treePath, backupPath) {
      await invoke('restore_backup', { treePath, backupPath })
    },
    async pruneBackups(treePath, prefix, keep) {
      await invoke('prune_backups', { treePath, prefix, keep })
    },
    listRecent() {
      return invoke<string[]>('list_recent')
    },
    async addRecent(path) {
      await invoke('add_recent', { path })
    },
  }
}

/** The application's host: batches count for the store `save`. */
export const treeHost: TreeHost = createTreeHost({ track: (write) => useSaveStore().track(write) })
