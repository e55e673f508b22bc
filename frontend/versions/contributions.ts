// What the versions room adds to the frame: undo and redo, snapshots, its panels and dialogs,
// and what the menu and the bars show of the tree's history.
import { defineContributions } from '@/shell/contributions/contributions'
import { useTreeStore } from '@/tree/stores/tree'
import { branchName } from './activeBranch'
import MergeBranchDialog from './components/MergeBranchDialog.vue'
import PastStateBanner from './components/PastStateBanner.vue'
import SnapshotDialog from './components/SnapshotDialog.vue'
import { listSnapshots } from './snapshots'
import { useHistoryStore } from './stores/history'
import { useVersionStore } from './stores/version'

const treeWritable = () => useTreeStore().isOpen && useTreeStore().viewing === null
const canRedo = () => useHistoryStore().redoLabel !== null

export default defineContributions({
  panels: {
    history: () => import('./components/HistoryPanel.vue'),
    snapshots: () => import('./components/SnapshotsPanel.vue'),
    diff: () => import('./components/DiffView.vue'),
    branches: () => import('./components/BranchesPanel.vue'),
  },
  actions: [
    { id: 'history.snapshot', enabled: treeWritable, run: () => (useVersionStore().snapshotOpen = true) },
    { id: 'edit.undo', enabled: () => useHistoryStore().undoLabel !== null, run: () => useHistoryStore().undo() },
    { id: 'edit.redo', enabled: canRedo, run: () => useHistoryStore().redo() },
    { id: 'edit.redoAlt', enabled: canRedo, run: () => useHistoryStore().redo() },
  ],
  dialogs: { snapshot: SnapshotDialog, mergeBranch: MergeBranchDialog },
  banners: { pastState: PastStateBanner },
  versionState: {
    undoLabel: () => useHistoryStore().undoLabel,
    redoLabel: () => useHistoryStore().redoLabel,
    lastAction: () => useHistoryStore().lastAction,
    branchName,
    newestSnapshot: async (db, branchId) => (await listSnapshots(db, branchId))[0] ?? null,
  },
})
