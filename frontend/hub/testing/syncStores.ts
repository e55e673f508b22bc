// Fresh tree and sync stores for every test of a file, the tree closed after each.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach } from 'vitest'
import { useTreeStore } from '@/tree/stores/tree'
import { useSyncStore } from '../stores/sync'

export interface SyncStores {
  readonly trees: ReturnType<typeof useTreeStore>
  readonly sync: ReturnType<typeof useSyncStore>
}

export function useSyncStores(): SyncStores {
  const stores = {} as { trees: SyncStores['trees']; sync: SyncStores['sync'] }
  beforeEach(() => {
    setActivePinia(createPinia())
    stores.trees = useTreeStore()
    stores.sync = useSyncStore()
  })
  afterEach(() => stores.trees.close())
  return stores
}
