// The hub's actions: linking and opening go to the hub page (or the hubs window without a
// tree), syncing opens the sync window, and the share dialogs open by their flags.
import type { Action } from '@/shell/actions/action'
import { useUiStore } from '@/shell/stores/ui'
import { openPanel } from '@/shell/workspace/dockHandle'
import { useTreeStore } from '@/tree/stores/tree'
import { useSyncStore } from './stores/sync'

function hubRoute(): void {
  if (useTreeStore().isOpen) {
    useUiStore().showSettings('hub')
    openPanel('settings')
  } else useSyncStore().hubsWindow = true
}

const liveTree = () => useTreeStore().isOpen && useTreeStore().viewing === null

export const hubActions: readonly Action[] = [
  { id: 'sync.link', enabled: () => liveTree() && !useSyncStore().linked, run: hubRoute },
  { id: 'sync.openFromHub', run: hubRoute },
  {
    id: 'sync.now',
    enabled: () => useTreeStore().isOpen && useSyncStore().linked,
    run: () => {
      const sync = useSyncStore()
      sync.windowOpen = true
      return sync.syncNow()
    },
  },
  {
    id: 'sync.share',
    enabled: () => liveTree() && useSyncStore().linked && useSyncStore().role === 'owner',
    run: () => (useSyncStore().shareWindow = true),
  },
  { id: 'sync.sharedWithMe', run: () => (useSyncStore().sharedWindow = true) },
]
