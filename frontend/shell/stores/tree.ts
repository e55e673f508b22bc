// The open tree as the frame sees it: which tree is open, the recent list, the last
// failure, and the page's event bus of tree events. Opening and creating go through
// the tree manager, which refuses what is not a tree and migrates what is older.
import mitt from 'mitt'
import { defineStore } from 'pinia'
import { computed, ref, shallowRef } from 'vue'
import { i18n } from '@/i18n'
import { TreeFileError } from '@/tree/manager/TreeFileError'
import { TreeManager, type OpenTree } from '@/tree/manager/TreeManager'
import { treeHost } from '@/tree/treeHost'
import { invokePlugin } from '../platform/channel'

export const appVersion = '0.19.0'

/** The tree events of the page; listeners stay across trees until their owner removes them. */
export type TreeEvents = {
  'command.executed': { commandId: string; type: string; label: string }
  'command.undone': { commandId: string; type: string; label: string }
  'command.redone': { commandId: string; type: string; label: string }
  'sync.applied': { commands: unknown }
  'selection.changed': { personId: string | null }
  'tree.opened': { path: string; name: string }
}

function failureText(error: unknown): string {
  const { t } = i18n.global
  if (error instanceof TreeFileError) return t(`errors.tree.${error.code}`)
  return t('errors.generic', { message: error instanceof Error ? error.message : String(error) })
}

/** The folder picker of the dialog plugin; null when the user cancels. */
export async function chooseFolder(title: string): Promise<string | null> {
  return invokePlugin<string | null>('dialog', 'open', { options: { directory: true, multiple: false, title } })
}

export const useTreeStore = defineStore('tree', () => {
  const manager = new TreeManager({ host: treeHost, appVersion })
  const tree = shallowRef<OpenTree | null>(null)
  const isOpen = computed(() => tree.value !== null)
  const recent = ref<string[]>([])
  const error = ref<string | null>(null)
  const busy = ref(false)
  const events = mitt<TreeEvents>()

  /** Runs one tree operation: busy while it runs, its failure kept as `error`, never thrown. */
  async function operation<T>(work: () => Promise<T>): Promise<T | null> {
    busy.value = true
    error.value = null
    try {
      return await work()
    } catch (failure) {
      error.value = failureText(failure)
      return null
    } finally {
      busy.value = false
    }
  }

  async function refreshRecent(): Promise<void> {
    recent.value = await manager.recent().catch(() => [])
  }

  function bind(opened: OpenTree | null): boolean {
    if (!opened) return false
    tree.value = opened
    events.emit('tree.opened', { path: opened.path, name: opened.name })
    return true
  }

  async function create(folder: string, name: string): Promise<boolean> {
    const created = bind(await operation(() => manager.createTree(folder, name)))
    await refreshRecent()
    return created
  }

  async function openPath(path: string): Promise<boolean> {
    const opened = bind(await operation(() => manager.openTree(path)))
    await refreshRecent()
    return opened
  }

  async function openWithDialog(): Promise<boolean> {
    const folder = await operation(() => chooseFolder(i18n.global.t('file.openTitle')))
    return folder ? openPath(folder) : false
  }

  async function close(): Promise<void> {
    await operation(() => manager.closeTree())
    tree.value = null
    await refreshRecent()
  }

  return { tree, isOpen, recent, error, busy, events, create, openPath, openWithDialog, close, refreshRecent }
})
