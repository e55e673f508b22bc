// Which rows a delete would change behind the change log's back: rows of other
// tables whose foreign keys cascade or are set to null when the deleted row goes.
import type { Row, SqlValue } from '@/tree/sql'
import { keyColumns } from '@/tree/tables'
import type { CommandTx } from './CommandTx'
import { readForeignKeys } from './foreignKeys'

/** Answers, for rows about to be deleted in the transaction, whether others would go with them. */
export async function dependantsCheck(tx: CommandTx): Promise<(table: string, row: Row) => Promise<boolean>> {
  const keys = (await readForeignKeys(tx)).filter((key) => key.onDelete === 'CASCADE' || key.onDelete === 'SET NULL')
  return async (table, row) => {
    for (const key of keys.filter((candidate) => candidate.parent === table)) {
      const value: SqlValue | undefined = row[key.parentColumn]
      if (value === null || value === undefined) continue
      const dependants = await tx.query(`SELECT * FROM ${key.table} WHERE ${key.column} = ?`, [value])
      for (const dependant of dependants) {
        if (await tx.get(key.table, keyColumns(key.table).map((column) => dependant[column]))) return true
      }
    }
    return false
  }
}
