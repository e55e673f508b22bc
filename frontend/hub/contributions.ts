// What the hub room adds to the frame: its windows, the hub page, the sync status, the
// review panel, sharing the branch the tree is on, and the sync that starts with the frame.
import { defineContributions } from '@/shell/contributions/contributions'
import { useTreeStore } from '@/tree/stores/tree'
import { mainBranch } from '@/versions/branchRecord'
import { useVersionStore } from '@/versions/stores/version'
import { accountMayShare, hubBranchSharing } from './branches/hubBranchSharing'
import HubsWindow from './components/HubsWindow.vue'
import LinkDialog from './components/LinkDialog.vue'
import ShareBanner from './components/ShareBanner.vue'
import SharedWithMe from './components/SharedWithMe.vue'
import ShareWindow from './components/ShareWindow.vue'
import SyncDialog from './components/SyncDialog.vue'
import SyncStatus from './components/SyncStatus.vue'
import { hubActions } from './hubActions'
import { useSyncStore } from './stores/sync'

/** A live tree on a branch, linked to a hub whose account may write. */
function mayShareBranch(): boolean {
  const tree = useTreeStore()
  return tree.isOpen && tree.viewing === null && tree.activeBranch !== mainBranch && accountMayShare()
}

export default defineContributions({
  actions: [{ id: 'branch.share', enabled: mayShareBranch, run: () => useVersionStore().share(useTreeStore().activeBranch) }, ...hubActions],
  panels: { review: () => import('./components/ReviewList.vue') },
  settingsPages: { hub: () => import('./components/HubSection.vue') },
  dialogs: { hubs: HubsWindow, hubLink: LinkDialog, hubSync: SyncDialog, share: ShareWindow, sharedWithMe: SharedWithMe },
  banners: { share: ShareBanner },
  slots: {
    'versions.branchSharing': [hubBranchSharing],
    'shell.statusItems': [{ place: 'sync', view: SyncStatus }],
  },
  // A tree linked to a hub starts synchronising as soon as it opens, whatever panels are shown.
  startWithFrame: () => void useSyncStore(),
})
