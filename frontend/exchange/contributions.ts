// What import and export add to the frame: their actions and dialogs.
import { framePersons } from '@/shell/contributions/framePersons'
import { defineContributions } from '@/shell/contributions/contributions'
import { useUiStore } from '@/shell/stores/ui'
import { useTreeStore } from '@/tree/stores/tree'
import CopyToTreeDialog from './copy/components/CopyToTreeDialog.vue'
import { useCopyToTreeStore } from './copy/stores/copyToTree'
import ExportDialog from './export/components/ExportDialog.vue'
import ImportWizard from './wizard/components/ImportWizard.vue'

const treeOpen = () => useTreeStore().isOpen
const copyToTreeAllowed = () => treeOpen() && framePersons.currentId() !== null && useCopyToTreeStore().canCopyToTree

export default defineContributions({
  actions: [
    { id: 'file.importGedcom', run: () => (useUiStore().importOpen = true) },
    { id: 'file.exportGedcom', enabled: treeOpen, run: () => (useUiStore().exportOpen = true) },
    { id: 'person.copyToTree', enabled: copyToTreeAllowed, run: () => (useUiStore().copyToTreeOpen = true) },
  ],
  dialogs: { export: ExportDialog, copyToTree: CopyToTreeDialog, importWizard: ImportWizard },
})
