import { onScopeDispose, shallowRef, watch, type ShallowRef, type WatchSource } from 'vue'
import type { TreeDb } from '@/tree/TreeDb'
import { frameState } from '../contributions/frameState'

export interface TreeQuery<T> {
  data: Readonly<ShallowRef<T>>
  reload: () => Promise<void>
}

/**
 * Data of the open tree for one view, loaded again whenever it may have changed. Only
 * the latest load may set `data`; a failed load leaves it as it was and is not caught
 * here, so it reaches the page's handling of uncaught failures, unless a newer load or
 * the closing of its tree (begun or done) has made it stale.
 */
export function useTreeQuery<T>(
  loader: (db: TreeDb) => T | Promise<T>,
  initial: T,
  dependencies: WatchSource<unknown>[] = [],
): TreeQuery<T> {
  const data = shallowRef(initial)
  let latest = 0
  let loadedTree = frameState.liveTreeDb()

  async function reload(): Promise<void> {
    const load = ++latest
    const db = frameState.treeDb()
    if (frameState.liveTreeDb() !== loadedTree) {
      loadedTree = frameState.liveTreeDb()
      data.value = initial
    }
    if (!db) {
      data.value = initial
      return
    }
    let answer: T
    try {
      answer = await loader(db)
    } catch (failure) {
      // A load overtaken by a newer one, or of a tree closing or closed meanwhile, no longer matters.
      if (load !== latest || db.closing || frameState.treeDb() !== db) return
      throw failure
    }
    if (load === latest) data.value = answer
  }

  const reloadNow = () => void reload()
  watch([() => frameState.treeDb(), ...dependencies], reloadNow)
  onScopeDispose(frameState.onDataChange(reloadNow))
  reloadNow()

  return { data, reload }
}
