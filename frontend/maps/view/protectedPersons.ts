// The protected persons of the open tree, worked out once per state of its data for every
// read of the map panel: on a big tree that is the larger part of each read.
import { onScopeDispose } from 'vue'
import { protectedPersonIds } from '@/records/privacy'
import { frameState } from '@/shell/contributions/frameState'
import type { TreeDb } from '@/tree/TreeDb'

export function useProtectedPersons(asked: { db: object; ids: Promise<Set<string>> } | null = null): (db: Pick<TreeDb, 'query'>) => Promise<Set<string>> {
  // A set already asked for the same state of the data, as the panel's first read asks it.
  let cached = asked
  onScopeDispose(frameState.onDataChange(() => (cached = null)))
  return (db) => {
    if (cached?.db !== db) {
      const ids = protectedPersonIds(db)
      cached = { db, ids }
      ids.catch(() => cached?.ids === ids && (cached = null))
    }
    return cached.ids
  }
}
