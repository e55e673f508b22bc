// Every tree file knows the device that writes it; change rows carry this id.
import { readMeta } from './keyValues'
import type { Statement } from './sql'
import type { TreeDb } from './TreeDb'
import { uuidV7 } from './uuid'

/** Sets the tree's device id unless it already has one. */
export function deviceIdStatement(id: string = uuidV7()): Statement {
  return { sql: 'INSERT OR IGNORE INTO meta (key, value) VALUES (?, ?)', params: ['device_id', id] }
}

/** The tree's device id, written once when it has none. */
export async function ensureDeviceId(db: Pick<TreeDb, 'query' | 'executeBatch'>): Promise<string> {
  const existing = await readMeta(db, 'device_id')
  if (existing !== null) return existing
  await db.executeBatch([deviceIdStatement()])
  const written = await readMeta(db, 'device_id')
  if (written === null) throw new Error('the tree did not keep its device id')
  return written
}
