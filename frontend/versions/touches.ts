// The rows a replay of change rows touches, for the search-index refresh.
import type { TouchedRow } from '@/search/searchIndexStatements'
import type { Row } from '@/tree/sql'
import { parseRowKey } from '@/tree/rowKeys'
import { keyWhereClause } from '@/tree/statements'
import { checkIdentifier } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import type { ChangeLogRow } from './changeLog'

function image(json: string | null): Row | null {
  return json ? (JSON.parse(json) as Row) : null
}

/** Read before the batch is sent: an update by the row as stored now, inserts and deletes by their images. */
export async function touches(db: Pick<TreeDb, 'query'>, rows: readonly ChangeLogRow[]): Promise<TouchedRow[]> {
  const touched: TouchedRow[] = []
  for (const change of rows) {
    const table = change.table_name
    let row: Row | null = null
    if (change.op === 'insert') row = image(change.after_json)
    else if (change.op === 'delete') row = image(change.before_json)
    else if (change.op === 'update') {
      const stored = await db.query(`SELECT * FROM ${checkIdentifier(table)} WHERE ${keyWhereClause(table)}`, parseRowKey(table, change.row_id))
      row = stored[0] ?? null
    }
    if (row) touched.push({ table, row })
  }
  return touched
}
