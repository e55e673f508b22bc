// A new tree opened in the tree store for each test of a file, closed after it.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, expect } from 'vitest'
import { useTreeStore } from '../stores/tree'
import type { TreeDb } from '../TreeDb'
import { scratchFolder } from './backendTrees'

/** The handle of the test's tree, named `name`, in a new folder under `home`. */
export function useStoreTree(home: string, name: string): () => TreeDb {
  let treeStore: ReturnType<typeof useTreeStore>
  let db: TreeDb
  beforeEach(async () => {
    setActivePinia(createPinia())
    treeStore = useTreeStore()
    expect(await treeStore.create(scratchFolder(home), name)).toBe(true)
    db = treeStore.tree!.db
  })
  afterEach(() => treeStore.close())
  return () => db
}
