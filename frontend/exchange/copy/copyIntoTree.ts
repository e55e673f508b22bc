// Writes a prepared copy into another of the user's trees, opened beside the open
// tree with a manager and command bus of its own that no view listens to. The
// target gets a safety copy and a snapshot first; a failed commit puts the safety
// copy back.
import { importMediaFile, mediaFileExists, mediaFilePath } from '@/media/mediaFiles'
import { baseName } from '@/shell/lib/pathText'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { tellImportPutBack } from '@/tree/importPutBackNotice'
import { TreeManager } from '@/tree/manager/TreeManager'
import { treeHost } from '@/tree/treeHost'
import { readActiveBranch } from '@/versions/activeBranch'
import { CommandBus } from '@/versions/CommandBus'
import { createSnapshot } from '@/versions/snapshots'
import type { ResolvedMedia } from '../analysis'
import { assertImportAllowed, commitImport } from '../commit'
import type { CopyPreparation } from './prepareCopy'

export interface CopyRun {
  /** The open tree's folder, whose media files come along when present. */
  fromTreePath: string
  targetPath: string
  /** The copy note, also the change-log label in the target. */
  note: string
  snapshotLabel: string
  appVersion: string
}

export interface CopyDone {
  persons: number
  /** The target tree's name. */
  tree: string
}

/** The file the copy text names, found by its last component in the open tree's media folder and copied into the target's. */
async function copyMedia(fromTreePath: string, targetPath: string, named: string): Promise<ResolvedMedia | null> {
  const name = baseName(named)
  if (!name || !(await mediaFileExists(fromTreePath, name))) return null
  const { fileName, mime, hash, width, height } = await importMediaFile(targetPath, mediaFilePath(fromTreePath, name))
  return { fileName, mime, hash, width, height }
}

/** Media files of the copy that the open tree's media folder does not hold. */
export async function countMissingMedia(fromTreePath: string, files: readonly { fileName: string }[]): Promise<number> {
  let missing = 0
  for (const file of files) if (!(await mediaFileExists(fromTreePath, baseName(file.fileName)))) missing++
  return missing
}

export async function copyIntoTree(prep: CopyPreparation, run: CopyRun): Promise<CopyDone> {
  const manager = new TreeManager({ host: treeHost, appVersion: run.appVersion })
  try {
    const target = await manager.openTree(run.targetPath)
    if (target.importPutBack) tellImportPutBack(target.name, target.importPutBack)
    const branch = await readActiveBranch(target.db)
    const bus = new CommandBus(target.db, createTreeEvents(), { branchId: () => branch })
    await assertImportAllowed(target.db)
    const backup = await manager.backupBeforeImport('pre-copy')
    try {
      await createSnapshot(target.db, { label: run.snapshotLabel, kind: 'pre_import', appVersion: run.appVersion })
      const result = await commitImport(target.db, bus, prep.analysis.model, {
        mode: 'merge',
        label: run.note,
        resolveMedia: (named) => copyMedia(run.fromTreePath, target.path, named),
      })
      return { persons: result.persons, tree: target.name }
    } catch (failure) {
      await manager.restoreBackup(backup)
      throw failure
    }
  } finally {
    await manager.closeTree().catch(() => undefined)
  }
}
