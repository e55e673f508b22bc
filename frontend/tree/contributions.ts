// What the tree room adds to the frame: the file actions, its dialogs and whether a tree is open.
import { toast } from 'vue-sonner'
import { i18n } from '@/i18n'
import { saveTree } from '@/shell/actions/saveTree'
import { defineContributions } from '@/shell/contributions/contributions'
import { useUiStore } from '@/shell/stores/ui'
import FinderDialog from './components/FinderDialog.vue'
import NewTreeDialog from './components/NewTreeDialog.vue'
import RenameTreeDialog from './components/RenameTreeDialog.vue'
import { useTreeStore } from './stores/tree'

const treeOpen = () => useTreeStore().isOpen

async function backup(): Promise<void> {
  const path = await useTreeStore().backup()
  if (path !== null) toast.success(i18n.global.t('file.backupDone'), { description: path })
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
  frameState: { treeOpen },
})
