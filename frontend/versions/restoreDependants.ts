// The rows that refer to a row through the schema's foreign keys. A restore that
// removes a row takes its dependants along one at a time, so that each is logged
// and can be undone, rather than leaving them to the database's cascade; one that
// brings a row back first makes sure the rows it refers to are there.
import { parseRowKey, rowKeyOf } from '@/tree/rowKeys'
import type { Row, SqlValue } from '@/tree/sql'
import { keyColumns } from '@/tree/tables'
import type { CommandTx } from './CommandTx'
import type { ForeignKey } from './foreignKeys'

/**
 * Rows that hang on a record by its id alone, whatever the record's kind: the facts
 * it owns and what is attached to it. No foreign key ties them, so the database
 * would leave them behind.
 */
const hangingColumns: Readonly<Record<string, string>> = {
  facts: 'owner_id',
  citations: 'target_id',
  media_links: 'target_id',
  notes: 'target_id',
  links: 'target_id',
  extensions: 'target_id',
}

function hangsOn(table: string, row: Row, parentRow: Row): boolean {
  const column = hangingColumns[table]
  return column !== undefined && parentRow.id != null && row[column] === parentRow.id
}

/** Refuses to remove a record that facts or attachments still hang on: they would be left behind. */
async function refuseHanging(tx: CommandTx, table: string, row: Row): Promise<void> {
  if (row.id == null) return
  for (const [hanging, column] of Object.entries(hangingColumns)) {
    const rows = await tx.query(`SELECT * FROM ${hanging} WHERE ${column} = ?`, [row.id])
    tx.preload(hanging, rows.map((found) => rowKeyOf(hanging, found)), rows)
    let left = 0
    for (const found of rows) if (await tx.get(hanging, keyOfRow(hanging, found))) left++
    if (left > 0) {
      throw new Error(`${table} ${rowKeyOf(table, row)} cannot be removed on its own: ${left} row(s) of ${hanging} still hang on it; restore those first`)
    }
  }
}

function keyOfRow(table: string, row: Row): SqlValue[] {
  return parseRowKey(table, rowKeyOf(table, row))
}

/**
 * Deletes the row and, before it, every row that depends on it: cascading dependants
 * are deleted (with their own dependants first), nullable references are cleared.
 * A reference the schema lets block the delete, or facts and attachments that hang
 * on a row, refuse the whole restore.
 */
export async function deleteWithDependants(tx: CommandTx, keys: readonly ForeignKey[], table: string, row: Row): Promise<void> {
  await refuseHanging(tx, table, row)
  for (const key of keys.filter((candidate) => candidate.parent === table)) {
    const value = row[key.parentColumn]
    if (value == null) continue
    const referring = await tx.query(`SELECT * FROM ${key.table} WHERE ${key.column} = ?`, [value])
    // What this command already changed of them counts, not the committed rows.
    tx.preload(key.table, referring.map((dependant) => rowKeyOf(key.table, dependant)), referring)
    const live: Row[] = []
    for (const dependant of referring) {
      const current = await tx.get(key.table, keyOfRow(key.table, dependant))
      if (current && current[key.column] === value) live.push(current)
    }
    if (live.length === 0) continue
    if (key.onDelete === 'CASCADE') {
      for (const dependant of live) await deleteWithDependants(tx, keys, key.table, dependant)
    } else if (key.onDelete === 'SET NULL') {
      for (const dependant of live) await tx.update(key.table, keyOfRow(key.table, dependant), { [key.column]: null })
    } else {
      throw new Error(`${table} ${rowKeyOf(table, row)} cannot be removed: ${live.length} row(s) of ${key.table} still refer to it`)
    }
  }
  await tx.delete(table, keyOfRow(table, row))
}

/** Refuses a row whose references name rows that no longer exist. */
export async function requireParents(tx: CommandTx, keys: readonly ForeignKey[], table: string, row: Row): Promise<void> {
  for (const key of keys.filter((candidate) => candidate.table === table)) {
    const value = row[key.column]
    if (value == null) continue
    const parentKey = keyColumns(key.parent)
    const found =
      parentKey.length === 1 && parentKey[0] === key.parentColumn
        ? await tx.get(key.parent, value)
        : (await tx.query(`SELECT 1 FROM ${key.parent} WHERE ${key.parentColumn} = ?`, [value]))[0]
    if (!found) {
      throw new Error(`${table} ${rowKeyOf(table, row)} cannot be restored: the ${key.parent} row ${String(value)} it refers to is gone; restore that first`)
    }
  }
}

/** Whether `row` of `table` depends on `parentRow` of `parent`: through a cascading key, or by hanging on it. */
export function dependsOn(keys: readonly ForeignKey[], table: string, row: Row, parent: string, parentRow: Row): boolean {
  if (hangsOn(table, row, parentRow)) return true
  return keys.some(
    (key) => key.table === table && key.parent === parent && key.onDelete === 'CASCADE' && row[key.column] != null && row[key.column] === parentRow[key.parentColumn],
  )
}
