// Reading many rows of one table by their keys, a whole part of the keys per query.
import { chunked, idChunkSize, placeholderList } from './idChunks'
import { rowKeyValues } from './rowKeys'
import type { Row, SqlValue } from './sql'
import { checkIdentifier, keyColumns } from './tables'
import type { TreeDb } from './TreeDb'

// Key values compared as text, as the change log holds them.
export function keyText(values: readonly SqlValue[]): string {
  return JSON.stringify(values.map(String))
}

/** The stored rows of a table with the given keys, by key text; a whole part of the keys per query. */
export async function storedRows(db: Pick<TreeDb, 'query'>, table: string, keys: readonly SqlValue[][]): Promise<Map<string, Row>> {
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
