// Carrying out a wipe order on one tree: a safety copy of the whole tree and the user's
// own unsent changes are saved in the Documents folder first, then the tree is closed
// and removed, and the hub is told.
import { i18n } from '@/i18n'
import { writeFileBytes } from '@/files/fileBytes'
import { invoke, invokePlugin } from '@/shell/platform/channel'
import { backupStamp } from '@/tree/manager/treePaths'
import type { TreeDb } from '@/tree/TreeDb'
import { exportWaitingCommands, waitingStates } from '../conflicts/waitingCommands'
import { hubShares } from '../transport/hubShares'
import { cameThroughShare } from './wipeOrders'

export interface WipeContext {
  /** Orders handled in this run of the application. */
  handled: Set<string>
  /** Closes the tree; afterwards `stillOpen` tells whether that worked. */
  close: () => Promise<void>
  stillOpen: () => boolean
  now?: () => Date
}

export interface WipeOutcome {
  /** The file of own changes, or null when there were none. */
  saved: string | null
  backup: string
}

/** The tree folder's name without ".verdalin". */
function treeName(treePath: string): string {
  const path = treePath.replace(/[/\\]+$/, '')
  return path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1).replace(/\.verdalin$/, '')
}

function documentsFolder(): Promise<string> {
  return invokePlugin<string>('path', 'resolve_directory', { directory: 'document' })
}

/** Null when the order was handled already, the tree is not a shared copy, or it could not be closed. */
export async function wipeLocalCopy(db: TreeDb, treePath: string, hubId: string, orderId: string, context: WipeContext): Promise<WipeOutcome | null> {
  const { t } = i18n.global
  if (context.handled.has(orderId)) return null
  context.handled.add(orderId)
  try {
    if (!(await cameThroughShare(db))) return null
    const at = (context.now ?? (() => new Date()))()
    const tree = treeName(treePath)
    // The tree folder goes as a whole, so what is kept lies outside it.
    const folder = (await documentsFolder()).replace(/[/\\]+$/, '')
    const backup = `${folder}/${tree}-voor-wissen-${backupStamp(at)}.sqlite`
    await db.backup(backup)
    const waiting = await exportWaitingCommands(db, at.toISOString(), waitingStates)
    let saved: string | null = null
    if (waiting.commands.length > 0) {
      saved = `${folder}/${t('share.wipeExportName', { tree, date: at.toISOString().slice(0, 10) })}`
      await writeFileBytes(saved, new TextEncoder().encode(JSON.stringify(waiting, null, 2)))
    }
    await context.close()
    if (context.stillOpen()) {
      context.handled.delete(orderId)
      return null
    }
    await invoke('delete_tree', { path: treePath })
    await hubShares(hubId).wipeDone(orderId)
    return { saved, backup }
  } catch (failure) {
    context.handled.delete(orderId)
    throw failure
  }
}
