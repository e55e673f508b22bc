// What the tree room adds to the frame: the file actions, its dialogs, and what the frame
// reads of the open tree, the recent trees and the saving.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { saveTree } from '@/shell/actions/saveTree'
import { defineContributions } from '@/shell/contributions/contributions'
import { useUiStore } from '@/shell/stores/ui'
import FinderDialog from './components/FinderDialog.vue'
import NewTreeDialog from './components/NewTreeDialog.vue'
import RenameTreeDialog from './components/RenameTreeDialog.vue'
import { dataChangeEvents } from './events/treeEvents'
import { useSaveStore } from './stores/save'
import { useTreeStore } from './stores/tree'

const treeOpen = () => useTreeStore().isOpen

async function backup(): Promise<void> {
  const path = await useTreeStore().backup()
  if (path !== null) toast.success(i18n.global.t('file.backupDone'), { description: path })
}

function onDataChange(listener: () => void): () => void {
  const { events } = useTreeStore()
  for (const event of dataChangeEvents) events.on(event, listener)
  return () => {
    for (const event of dataChangeEvents) events.off(event, listener)
  }
}

async function settleWrites(): Promise<string | null> {
  await useTreeStore().bus?.idle()
  return useSaveStore().flush()
}

export default defineContributions({
  actions: [
    { id: 'file.newTree', run: () => (useUiStore().newTreeDialogOpen = true) },
    { id: 'file.open', run: () => useTreeStore().openWithDialog() },
    { id: 'file.finder', run: () => (useUiStore().finderOpen = true) },
    { id: 'file.close', enabled: treeOpen, run: () => useTreeStore().close() },
    { id: 'file.backup', enabled: treeOpen, run: backup },
    { id: 'file.rename', enabled: treeOpen, run: () => (useUiStore().renameDialogOpen = true) },
    { id: 'file.save', enabled: treeOpen, run: saveTree },
  ],
  dialogs: { newTree: NewTreeDialog, renameTree: RenameTreeDialog, finder: FinderDialog },
  frameState: {
    treeOpen,
    treeName: () => useTreeStore().tree?.name ?? null,
    treeDb: () => useTreeStore().tree?.db ?? null,
    liveTreeDb: () => useTreeStore().liveDb,
    activeBranch: () => useTreeStore().activeBranch,
    onDataChange,
    leaveView: () => useTreeStore().exitView(),
  },
  recentTrees: {
    paths: () => useTreeStore().recent,
    refresh: () => useTreeStore().refreshRecent(),
    open: (path) => useTreeStore().openPath(path),
    failure: () => useTreeStore().error,
  },
  saving: { state: () => useSaveStore().state, failure: () => useSaveStore().failure, settle: settleWrites },
})
