// The schema's foreign keys as the restore and the merge read them: who refers to
// whom, and what the database would do to the referring rows on a delete.
import { checkIdentifier, keyColumns } from '@/tree/tables'
import type { CommandTx } from './CommandTx'

export interface ForeignKey {
  /** The referring table and its column. */
  table: string
  column: string
  /** The referred table and its column. */
  parent: string
  parentColumn: string
  onDelete: string
}

export async function readForeignKeys(tx: CommandTx): Promise<ForeignKey[]> {
  const rows = await tx.query(
    'SELECT m.name AS tbl, f."from" AS col, f."table" AS parent, f."to" AS parent_col, f.on_delete AS on_delete ' +
      "FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = 'table' ORDER BY m.name, f.id",
  )
  return rows.map((row) => {
    const parent = checkIdentifier(String(row.parent))
    return {
      table: checkIdentifier(String(row.tbl)),
      column: checkIdentifier(String(row.col)),
      parent,
      parentColumn: checkIdentifier(String(row.parent_col ?? keyColumns(parent)[0])),
      onDelete: String(row.on_delete).toUpperCase(),
    }
  })
}
