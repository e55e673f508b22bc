// A tree of the real back end for each test, and a handle that counts its queries.
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'

/** A new tree per test, closed after it; `db()` is its handle. */
export function useSceneTree(): { db: () => TreeDb; bus: () => NonNullable<ReturnType<typeof useTreeStore>['bus']> } {
  const { home } = useBackend()
  let store: ReturnType<typeof useTreeStore>
  let db: TreeDb
  beforeEach(async () => {
    setActivePinia(createPinia())
    store = useTreeStore()
    if (!(await store.create(scratchFolder(home), 'Rapporten'))) throw new Error('no tree')
    db = store.tree!.db
  })
  afterEach(() => store.close())
  return { db: () => db, bus: () => store.bus! }
}

/** The handle's reads, with the statements they ran. */
export function countingDb(db: TreeDb): { db: Pick<TreeDb, 'query'>; statements: string[] } {
  const statements: string[] = []
  return {
    statements,
    db: {
      query: (sql, params) => {
        statements.push(sql)
        return db.query(sql, params)
      },
    } as Pick<TreeDb, 'query'>,
  }
}
