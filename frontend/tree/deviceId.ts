// Every tree file knows the device that writes it; change rows carry this id.
import { readMeta } from './keyValues'
import type { Statement } from './sql'
import type { TreeDb } from './TreeDb'
import { uuidV7 } from './uuid'
import { writeDirectly } from './directWrites'

/** Sets the tree's device id unless it already has one. */
export function deviceIdStatement(id: string = uuidV7()): Statement {
  return { sql: 'INSERT OR IGNORE INTO meta (key, value) VALUES (?, ?)', params: ['device_id', id] }
}

/** The tree's device id, written once when it has none or only an empty one. */
export async function ensureDeviceId(db: Pick<TreeDb, 'query' | 'executeBatch'>): Promise<string> {
  const existing = await readMeta(db, 'device_id')
  if (existing) return existing
  const id = uuidV7()
  // An empty id would mark every change of this tree as made by an unknown device.
  await writeDirectly(db, 'deviceId', [deviceIdStatement(id), { sql: "UPDATE meta SET value = ? WHERE key = 'device_id' AND value = ''", params: [id] }])
  const written = await readMeta(db, 'device_id')
  if (!written) throw new Error('the tree did not keep its device id')
  return written
}
