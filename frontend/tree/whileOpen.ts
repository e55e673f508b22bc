import type { TreeDb } from '@/tree/TreeDb'

/**
 * The answer of a read on `db`, or undefined when that handle was closed or replaced
 * meanwhile (or is being closed): a failure of a read nobody waits for any more is dropped, any other is not.
 */
export async function whileOpen<T>(currentDb: () => TreeDb | undefined, db: TreeDb, reading: Promise<T>): Promise<T | undefined> {
  try {
    return await reading
  } catch (failure) {
    if (db.closing || currentDb() !== db) return undefined
    throw failure
  }
}
