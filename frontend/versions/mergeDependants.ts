// Which rows a delete would change behind the change log's back: rows of other
// tables whose foreign keys cascade or are set to null when the deleted row goes.
import type { Row, SqlValue } from '@/tree/sql'
import { checkIdentifier, keyColumns } from '@/tree/tables'
import type { CommandTx } from './CommandTx'

interface ForeignKey {
  child: string
  child_column: string
  parent: string
  parent_column: string | null
}

const foreignKeysSql =
  'SELECT m.name AS child, f."from" AS child_column, f."table" AS parent, f."to" AS parent_column ' +
  "FROM sqlite_master m, pragma_foreign_key_list(m.name) f WHERE m.type = 'table' AND f.on_delete IN ('CASCADE', 'SET NULL')"

/** Answers, for rows about to be deleted in the transaction, whether others would go with them. */
export async function dependantsCheck(tx: CommandTx): Promise<(table: string, row: Row) => Promise<boolean>> {
  const keys = await tx.query<ForeignKey & Row>(foreignKeysSql)
  return async (table, row) => {
    for (const key of keys.filter((candidate) => candidate.parent === table)) {
      const value: SqlValue | undefined = row[key.parent_column ?? keyColumns(table)[0]]
      if (value === null || value === undefined) continue
      const child = checkIdentifier(key.child)
      const dependants = await tx.query(`SELECT * FROM ${child} WHERE ${checkIdentifier(key.child_column)} = ?`, [value])
      for (const dependant of dependants) {
        if (await tx.get(child, keyColumns(child).map((column) => dependant[column]))) return true
      }
    }
    return false
  }
}
