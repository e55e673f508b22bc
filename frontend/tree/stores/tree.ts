// The open tree of the application: its command bus and event bus, the tree
// operations the interface offers, and the shown name and reference person.
import { defineStore } from 'pinia'
import { computed, markRaw, ref, shallowRef } from 'vue'
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { appVersion } from '@/shell/appVersion'
import { errorToast } from '@/shell/toasts'
import { readActiveBranch } from '@/versions/activeBranch'
import type { Command } from '@/versions/command'
import { CommandBus, type ExecuteAnswer } from '@/versions/CommandBus'
import { WriteBlockedError } from '@/versions/errors'
import { openedSnapshotLabel, takeAutoSnapshotIfDue } from '@/versions/snapshots'
import { chooseFolder } from '../chooseFolder'
import { createTreeEvents, dataChangeEvents } from '../events/treeEvents'
import { readMeta } from '../keyValues'
import { noTreeOpen, TreeManager, type OpenTree, type TreeView } from '../manager/TreeManager'
import { TreeFileError } from '../manager/TreeFileError'
import { defaultBackupLabel, type BackupLabel } from '../manager/treePaths'
import { tellImportPutBack } from '../importPutBackNotice'
import { treeHost } from '../treeHost'
import { useSaveStore } from './save'
import { messageOf } from '@/shell/lib/messageOf'

export interface Viewing {
  seq: number
  label: string
  live: OpenTree
  view: TreeView
}


export const useTreeStore = defineStore('tree', () => {
  const { t } = i18n.global
  const manager = new TreeManager({ host: treeHost, appVersion })
  const save = useSaveStore()

  const tree = shallowRef<OpenTree | null>(null)
  const bus = shallowRef<CommandBus | null>(null)
  const events = markRaw(createTreeEvents())
  const referenceId = ref<string | null>(null)
  const activeBranch = ref('main')
  const writeBlock = ref<string | null>(null)
  const viewing = shallowRef<Viewing | null>(null)
  const recent = ref<string[]>([])
  const error = ref<string | null>(null)
  const busy = ref(false)
  const isOpen = computed(() => tree.value !== null)

  function writeGuard(): string | null {
    if (writeBlock.value) return writeBlock.value
    if (viewing.value) return t('version.readOnly')
    return null
  }

  // Never throws: a failure lands in `error` and the operation gives null.
  async function operation<T>(work: () => Promise<T>): Promise<T | null> {
    busy.value = true
    error.value = null
    try {
      return await work()
    } catch (failure) {
      error.value =
        failure instanceof TreeFileError ? t(`errors.tree.${failure.code}`) : t('errors.generic', { message: messageOf(failure) })
      return null
    } finally {
      busy.value = false
    }
  }

  /** The live tree, also while an earlier moment is shown. */
  function liveTree(): OpenTree | null {
    return viewing.value?.live ?? tree.value
  }
  /** The live tree's database, which stays the same while an earlier moment is shown. */
  const liveDb = computed(() => liveTree()?.db ?? null)

  async function bind(opened: OpenTree): Promise<void> {
    save.reset()
    tree.value = opened
    bus.value = markRaw(new CommandBus(opened.db, events, { branchId: () => activeBranch.value, writeGuard }))
    activeBranch.value = await readActiveBranch(opened.db)
    await takeAutoSnapshotIfDue(opened.db, { minutes: 0, label: openedSnapshotLabel, appVersion })
    await refreshReference()
    if (opened.importPutBack) tellImportPutBack(opened.name, opened.importPutBack)
    events.emit('tree.opened', { path: opened.path, name: opened.name })
  }

  // The manager lets go of a tree before the store shows the next one.
  function stillShown(shown: OpenTree): boolean {
    return liveTree() === shown && manager.open?.db === shown.db
  }

  /** The meta value, or undefined when the shown tree changed before the answer came (also by failing). */
  async function readWhileShown(shown: OpenTree, key: 'tree_name' | 'reference_person_id'): Promise<string | null | undefined> {
    try {
      const value = await readMeta(shown.db, key)
      return stillShown(shown) ? value : undefined
    } catch (failure) {
      if (!stillShown(shown)) return undefined
      throw failure
    }
  }

  // Each change starts a read; answers can come back out of order, and only the newest read may show.
  let nameReads = 0
  let referenceReads = 0

  async function refreshName(): Promise<void> {
    const shown = liveTree()
    if (!shown) return
    const read = ++nameReads
    const name = await readWhileShown(shown, 'tree_name')
    if (read !== nameReads || name === undefined || name === null || name === shown.name) return
    const renamed = { ...shown, name }
    if (viewing.value) viewing.value = { ...viewing.value, live: renamed }
    tree.value = { ...tree.value!, name }
  }

  async function refreshReference(): Promise<void> {
    const shown = liveTree()
    const read = ++referenceReads
    if (!shown) {
      referenceId.value = null
      return
    }
    const id = await readWhileShown(shown, 'reference_person_id')
    if (read === referenceReads && id !== undefined) referenceId.value = id
  }

  // A read that fails (the back end gone) leaves what is shown; the next change reads again.
  const refreshAfterChange = () => {
    refreshName().catch(() => undefined)
    refreshReference().catch(() => undefined)
  }
  for (const event of dataChangeEvents) events.on(event, refreshAfterChange)

  async function refreshRecent(): Promise<void> {
    try {
      recent.value = await manager.recent()
    } catch {
      recent.value = []
    }
  }

  async function opened(open: () => Promise<OpenTree>): Promise<boolean> {
    // The view's copy belongs to the tree that is about to close.
    await exitView()
    const done = await operation(async () => {
      await bind(await open())
      return true
    })
    await refreshRecent()
    return done === true
  }

  function create(folder: string, name: string): Promise<boolean> {
    return opened(() => manager.createTree(folder, name))
  }

  function openPath(path: string): Promise<boolean> {
    return opened(() => manager.openTree(path))
  }

  async function openWithDialog(): Promise<boolean> {
    const folder = await chooseFolder(t('file.openTitle'))
    if (folder === null) return false
    return openPath(folder)
  }

  async function close(): Promise<void> {
    await exitView()
    await operation(() => manager.closeTree())
    save.reset()
    tree.value = null
    bus.value = null
    referenceId.value = null
    await refreshRecent()
  }

  function refuseWrite(): boolean {
    const reason = writeGuard()
    if (reason) toast.info(reason)
    return reason !== null
  }

  function blocked(failure: unknown): boolean {
    if (!(failure instanceof WriteBlockedError)) return false
    toast.info(failure.message)
    return true
  }

  async function execute<Args, Result>(command: Command<Args, Result>, args: Args): Promise<ExecuteAnswer<Result> | null> {
    if (!bus.value) throw new Error(noTreeOpen)
    try {
      return await bus.value.execute(command, args)
    } catch (failure) {
      if (!blocked(failure)) errorToast(t('errors.generic', { message: messageOf(failure) }))
      return null
    }
  }

  function backup(label: BackupLabel = defaultBackupLabel): Promise<string | null> {
    return operation(() => manager.backup(label))
  }

  /** The safety copy an import makes before its first row; see the manager's `backupBeforeImport`. */
  function backupBeforeImport(label: 'pre-import' | 'pre-copy'): Promise<string | null> {
    return operation(() => manager.backupBeforeImport(label))
  }

  function restoreBackup(backupPath: string): Promise<boolean> {
    return opened(() => manager.restoreBackup(backupPath))
  }

  async function viewAt(seq: number, label: string): Promise<boolean> {
    const live = liveTree()
    if (!live) return false
    await exitView()
    const view = await operation(() => manager.openView(seq, activeBranch.value))
    if (!view) return false
    viewing.value = { seq, label, live, view }
    tree.value = { ...live, db: view.db }
    return true
  }

  async function exitView(): Promise<void> {
    const shown = viewing.value
    if (!shown) return
    viewing.value = null
    tree.value = shown.live
    await operation(() => manager.closeView(shown.view))
  }

  return {
    tree,
    bus,
    events,
    referenceId,
    activeBranch,
    writeBlock,
    viewing,
    liveDb,
    recent,
    error,
    busy,
    isOpen,
    create,
    openPath,
    openWithDialog,
    close,
    execute,
    backup,
    backupBeforeImport,
    restoreBackup,
    viewAt,
    exitView,
    refreshRecent,
    refuseWrite,
    blocked,
  }
})
