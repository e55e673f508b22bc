// Undo and redo of the open tree: the labels of what they would take back or put
// back, read again after every change, the two operations with their refusals, and
// the last action for the status bar.
// Also the timer that gives a tree left open automatic snapshots.
import { defineStore } from 'pinia'
import { ref, watch } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { appVersion } from '@/shell/appVersion'
import { messageOf } from '@/shell/lib/messageOf'
import { errorToast } from '@/shell/toasts'
import type { TreeDb } from '@/tree/TreeDb'
import { dataChangeEvents } from '@/tree/events/treeEvents'
import { useTreeStore } from '@/tree/stores/tree'
import { whileOpen } from '@/tree/whileOpen'
import { BulkUndoError, SharedUndoError } from '../errors'
import { autoSnapshotCheckMs, autoSnapshotMinutes, automaticSnapshotLabel, takeAutoSnapshotIfDue } from '../snapshots'

export const useHistoryStore = defineStore('history', () => {
  const { t } = i18n.global
  const treeStore = useTreeStore()
  const undoLabel = ref<string | null>(null)
  const redoLabel = ref<string | null>(null)
  const lastAction = ref<string | null>(null)
  let latest = 0

  /**
   * Only the latest reading may set the labels: a slower earlier one would be out of date.
   * A reading of a tree that was closed meanwhile is dropped.
   */
  async function refresh(): Promise<void> {
    const reading = ++latest
    const bus = treeStore.bus
    const labels = bus ? await whileOpen(() => treeStore.bus?.db, bus.db, Promise.all([bus.peekUndo(), bus.peekRedo()])) : [null, null]
    if (reading !== latest || labels === undefined) return
    const [undo, redo] = labels
    undoLabel.value = undo?.label ?? null
    redoLabel.value = redo?.label ?? null
  }

  async function undo(): Promise<void> {
    const bus = treeStore.bus
    if (!bus) return
    try {
      const undone = await bus.undo()
      if (undone) lastAction.value = t('edit.undone', { label: undone.label })
    } catch (failure) {
      if (failure instanceof BulkUndoError) toast.info(t('gedcom.undoBulk', { label: failure.label }))
      else if (failure instanceof SharedUndoError) toast.info(t('version.errors.shared_undo'))
      else if (!treeStore.blocked(failure)) throw failure
    }
  }

  async function redo(): Promise<void> {
    const bus = treeStore.bus
    if (!bus) return
    try {
      const redone = await bus.redo()
      if (redone) lastAction.value = t('edit.redone', { label: redone.label })
    } catch (failure) {
      if (!treeStore.blocked(failure)) throw failure
    }
  }

  let autoSnapshotTimer: ReturnType<typeof setInterval> | undefined

  /** A failing tick is shown and the next one tries again. */
  async function autoSnapshotTick(db: TreeDb): Promise<void> {
    try {
      await takeAutoSnapshotIfDue(db, { minutes: autoSnapshotMinutes, label: automaticSnapshotLabel, appVersion })
    } catch (failure) {
      errorToast(t('errors.generic', { message: messageOf(failure) }))
    }
  }

  function restartAutoSnapshots(db: TreeDb | null): void {
    clearInterval(autoSnapshotTimer)
    autoSnapshotTimer = db ? setInterval(() => void autoSnapshotTick(db), autoSnapshotCheckMs) : undefined
  }

  const refreshNow = () => void refresh()
  treeStore.events.on('command.executed', ({ label }) => (lastAction.value = label))
  for (const event of dataChangeEvents) treeStore.events.on(event, refreshNow)
  // Another tree, or entering or leaving a view of an earlier moment, starts afresh.
  watch(
    () => treeStore.tree?.db,
    () => (lastAction.value = null),
  )
  // The timer belongs to the live tree: a view of an earlier moment is a copy of its own.
  watch(
    () => treeStore.liveDb,
    (db) => {
      restartAutoSnapshots(db)
      refreshNow()
    },
    { immediate: true },
  )

  return { undoLabel, redoLabel, lastAction, refresh, undo, redo }
})
