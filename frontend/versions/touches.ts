// The rows a replay of change rows touches, for the refresh of the data derived from them.
import type { TouchedRow } from '@/search/searchIndexStatements'
import { chunked, idChunkSize, placeholderList } from '@/tree/idChunks'
import { changeImage, type ChangeRow } from '@/tree/replay'
import { parseRowKey, rowKeyValues } from '@/tree/rowKeys'
import type { Row, SqlValue } from '@/tree/sql'
import { checkIdentifier, keyColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'

// Key values compared as text, as the change log holds them.
function keyText(values: readonly SqlValue[]): string {
  return JSON.stringify(values.map(String))
}

/** The stored rows of a table with the given keys, by key text; a whole part of the keys per query. */
async function storedRows(db: Pick<TreeDb, 'query'>, table: string, keys: readonly SqlValue[][]): Promise<Map<string, Row>> {
  const columns = keyColumns(table).map(checkIdentifier)
  const tuple = `(${placeholderList(columns.length)})`
  // A join on the listed keys, which unlike a row-value IN reaches a composite key's index.
  const onKeys = columns.map((column, i) => `t.${column} = k.column${i + 1}`).join(' AND ')
  const found = new Map<string, Row>()
  for (const part of chunked(keys, Math.floor(idChunkSize / columns.length))) {
    const rows = await db.query(
      `SELECT t.* FROM (VALUES ${part.map(() => tuple).join(', ')}) AS k JOIN ${checkIdentifier(table)} AS t ON ${onKeys}`,
      part.flat(),
    )
    for (const row of rows) found.set(keyText(rowKeyValues(table, row)), row)
  }
  return found
}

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
