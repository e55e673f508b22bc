// Every action the frame offers, in registry order: what it needs to be enabled and
// what it does. Each one reads the stores when it is asked, never a copy of them.
import { toast } from 'vue-sonner'
import { useAiStore } from '@/ai/stores/ai'
import { actionMenuPoint, goToRelative, relativesOf } from '@/editing/family/relativeNavigation'
import { relativeKinds } from '@/editing/family/relatives'
import { useFavoritesStore } from '@/editing/stores/favorites'
import { useSelectionStore } from '@/editing/stores/selection'
import { useCopyToTreeStore } from '@/exchange/copy/stores/copyToTree'
import { useSyncStore } from '@/hub/stores/sync'
import { mainBranch } from '@/hub/syncColumns'
import { focusSearchEvent } from '@/search/text/focusSearch'
import { i18n } from '@/i18n'
import { useTreeStore } from '@/tree/stores/tree'
import { useHistoryStore } from '@/versions/stores/history'
import { useVersionStore } from '@/versions/stores/version'
import { invokePlugin } from '../platform/channel'
import { usePrefsStore } from '../stores/prefs'
import { useUiStore } from '../stores/ui'
import { openPanel, resetLayoutEvent } from '../workspace/dockHandle'
import { layoutIds } from '../workspace/layouts'
import { isPanelBuilt } from '../workspace/panelRegistry'
import { goToReference, makeReference, newPerson } from './personActions'
import { quitApp } from './quitApp'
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
const personShown = () => treeOpen() && useSelectionStore().currentId !== null
const copyToTreeAllowed = () => personShown() && useCopyToTreeStore().canCopyToTree
const treeWritable = () => treeOpen() && useTreeStore().viewing === null
/** A live tree on a branch, linked to a hub whose account may write. */
const mayShareBranch = () => {
  const sync = useSyncStore()
  return treeWritable() && useTreeStore().activeBranch !== mainBranch && sync.linked && sync.role !== 'viewer'
}
const aiActive = () => treeOpen() && useAiStore().active

// The panel may only now be mounting; it listens from its first render on.
function focusSearch(): void {
  openPanel('search')
  setTimeout(() => window.dispatchEvent(new Event(focusSearchEvent)), 0)
}

async function backup(): Promise<void> {
  const path = await useTreeStore().backup()
  if (path !== null) toast.success(i18n.global.t('file.backupDone'), { description: path })
}

function zoomBy(step: number): void {
  const prefsStore = usePrefsStore()
  prefsStore.setZoom(prefsStore.prefs.zoom + step)
}

/** Panels that have an action `window.<id>` of their own, in registry order. */
const panelWindowIds = [
  'sources', 'media', 'places', 'institutions', 'issues', 'rules', 'duplicates', 'groups', 'recent', 'favorites',
  'todos', 'thesaurus', 'tree', 'timeline', 'reports', 'history', 'snapshots', 'diff', 'branches', 'review',
  'calendar', 'kinship', 'statistics', 'publish', 'maintenance', 'settings',
] as const

// Only panels that have been built get their action, so no menu offers an empty panel.
function panelWindowActions(): Action[] {
  return panelWindowIds
    .filter(isPanelBuilt)
    .map((id) => ({ id: `window.${id}`, enabled: treeOpen, run: () => openPanel(id) }))
}

export function registeredActions(): Action[] {
  return [
    { id: 'file.newTree', run: () => (useUiStore().newTreeDialogOpen = true) },
    { id: 'file.open', run: () => useTreeStore().openWithDialog() },
    { id: 'file.finder', run: () => (useUiStore().finderOpen = true) },
    { id: 'file.close', enabled: treeOpen, run: () => useTreeStore().close() },
    { id: 'file.backup', enabled: treeOpen, run: backup },
    { id: 'history.snapshot', enabled: treeWritable, run: () => (useVersionStore().snapshotOpen = true) },
    { id: 'branch.share', enabled: mayShareBranch, run: () => useVersionStore().share(useTreeStore().activeBranch) },
    { id: 'file.rename', enabled: treeOpen, run: () => (useUiStore().renameDialogOpen = true) },
    { id: 'file.importGedcom', run: () => (useUiStore().importOpen = true) },
    { id: 'file.exportGedcom', enabled: treeOpen, run: () => (useUiStore().exportOpen = true) },
    { id: 'file.save', enabled: treeOpen, run: saveTree },
    { id: 'app.quit', run: quitApp },
    { id: 'edit.undo', enabled: () => useHistoryStore().undoLabel !== null, run: () => useHistoryStore().undo() },
    { id: 'edit.redo', enabled: () => useHistoryStore().redoLabel !== null, run: () => useHistoryStore().redo() },
    { id: 'edit.redoAlt', enabled: () => useHistoryStore().redoLabel !== null, run: () => useHistoryStore().redo() },
    { id: 'person.new', enabled: treeOpen, run: newPerson },
    { id: 'person.delete', enabled: personShown, run: () => (useUiStore().deletePersonId = useSelectionStore().currentId) },
    { id: 'person.setReference', enabled: personShown, run: () => makeReference(useSelectionStore().currentId!) },
    { id: 'person.copyToTree', enabled: copyToTreeAllowed, run: () => (useUiStore().copyToTreeOpen = true) },
    { id: 'person.toggleFavorite', enabled: personShown, run: () => useFavoritesStore().toggle(useSelectionStore().currentId!) },
    { id: 'nav.back', enabled: () => useSelectionStore().backStack.length > 0, run: () => useSelectionStore().goBack() },
    { id: 'nav.forward', enabled: () => useSelectionStore().forwardStack.length > 0, run: () => useSelectionStore().goForward() },
    { id: 'nav.reference', enabled: treeOpen, run: goToReference },
    ...relativeKinds.map((kind) => ({
      id: `nav.${kind}`,
      enabled: () => personShown() && relativesOf(kind).length > 0,
      run: () => goToRelative(kind, actionMenuPoint),
    })),
    { id: 'palette.open', enabled: treeOpen, run: () => (useUiStore().paletteOpen = true) },
    { id: 'search.focus', enabled: treeOpen, run: focusSearch },
    { id: 'view.toggleTheme', run: () => useUiStore().toggleTheme() },
    { id: 'view.zoomIn', run: () => zoomBy(zoomStep) },
    { id: 'view.zoomOut', run: () => zoomBy(-zoomStep) },
    { id: 'view.zoomReset', run: () => usePrefsStore().setZoom(1) },
    ...layoutIds.map((id) => ({ id: `layout.${id}`, enabled: treeOpen, run: () => usePrefsStore().requestLayout(id) })),
    { id: 'window.resetLayout', enabled: treeOpen, run: () => window.dispatchEvent(new Event(resetLayoutEvent)) },
    ...panelWindowActions(),
    { id: 'window.proposals', enabled: aiActive, run: () => openPanel('proposals') },
    { id: 'window.research', enabled: aiActive, run: () => openPanel('research') },
    { id: 'help.shortcuts', run: () => (useUiStore().shortcutsOpen = true) },
    { id: 'help.docs', run: () => invokePlugin('opener', 'open_url', { url: documentationAddress }) },
  ]
}
