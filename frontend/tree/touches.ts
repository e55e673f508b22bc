// The rows a replay of change rows touches, for the refresh of the data derived from them.
import type { TouchedRow } from './derivedRows'
import { changeImage, type ChangeRow } from './replay'
import { parseRowKey } from './rowKeys'
import type { Row, SqlValue } from './sql'
import { keyText, storedRows } from './storedRows'
import type { TreeDb } from './TreeDb'

/** Read before the batch is sent: an update by the row as stored now, inserts and deletes by their images. */
export async function touches(db: Pick<TreeDb, 'query'>, rows: readonly ChangeRow[]): Promise<TouchedRow[]> {
  const updatedKeys = new Map<string, Map<string, SqlValue[]>>()
  for (const change of rows.filter((row) => row.op === 'update')) {
    const key = parseRowKey(change.table_name, change.row_id)
    const keys = updatedKeys.get(change.table_name) ?? new Map<string, SqlValue[]>()
    updatedKeys.set(change.table_name, keys.set(keyText(key), key))
  }
  const stored = new Map<string, Map<string, Row>>()
  for (const [table, keys] of updatedKeys) stored.set(table, await storedRows(db, table, [...keys.values()]))

  const touched: TouchedRow[] = []
  for (const change of rows) {
    const table = change.table_name
    let row: Row | null = null
    if (change.op === 'insert') row = changeImage(change.after_json)
    else if (change.op === 'delete') row = changeImage(change.before_json)
    else if (change.op === 'update') row = stored.get(table)?.get(keyText(parseRowKey(table, change.row_id))) ?? null
    if (row) touched.push({ table, row })
  }
  return touched
}
