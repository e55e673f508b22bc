// Every action the frame offers, in registry order: what it needs to be enabled and
// what it does. Each one reads the stores when it is asked, never a copy of them.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { useTreeStore } from '@/tree/stores/tree'
import { useHistoryStore } from '@/versions/stores/history'
import { invokePlugin } from '../platform/channel'
import { exitApp } from '../process'
import { usePrefsStore } from '../stores/prefs'
import { useUiStore } from '../stores/ui'
import { saveTree } from './saveTree'

export interface Action {
  id: string
  /** Without one the action is always enabled. */
  enabled?: () => boolean
  run: () => unknown
}

/** Where the Help menu's documentation lives. */
export const documentationAddress = 'https://verdalin.nl/docs'

const zoomStep = 0.1

const treeOpen = () => useTreeStore().isOpen

async function backup(): Promise<void> {
  const path = await useTreeStore().backup()
  if (path !== null) toast.success(i18n.global.t('file.backupDone'), { description: path })
}

function zoomBy(step: number): void {
  const prefsStore = usePrefsStore()
  prefsStore.setZoom(prefsStore.prefs.zoom + step)
}

export function registeredActions(): Action[] {
  return [
    { id: 'file.newTree', run: () => (useUiStore().newTreeDialogOpen = true) },
    { id: 'file.open', run: () => useTreeStore().openWithDialog() },
    { id: 'file.finder', run: () => (useUiStore().finderOpen = true) },
    { id: 'file.close', enabled: treeOpen, run: () => useTreeStore().close() },
    { id: 'file.backup', enabled: treeOpen, run: backup },
    { id: 'file.rename', enabled: treeOpen, run: () => (useUiStore().renameDialogOpen = true) },
    { id: 'file.save', enabled: treeOpen, run: saveTree },
    { id: 'app.quit', run: () => exitApp(0) },
    { id: 'edit.undo', enabled: () => useHistoryStore().undoLabel !== null, run: () => useHistoryStore().undo() },
    { id: 'edit.redo', enabled: () => useHistoryStore().redoLabel !== null, run: () => useHistoryStore().redo() },
    { id: 'edit.redoAlt', enabled: () => useHistoryStore().redoLabel !== null, run: () => useHistoryStore().redo() },
    { id: 'view.toggleTheme', run: () => useUiStore().toggleTheme() },
    { id: 'view.zoomIn', run: () => zoomBy(zoomStep) },
    { id: 'view.zoomOut', run: () => zoomBy(-zoomStep) },
    { id: 'view.zoomReset', run: () => usePrefsStore().setZoom(1) },
    { id: 'help.docs', run: () => invokePlugin('opener', 'open_url', { url: documentationAddress }) },
  ]
}
