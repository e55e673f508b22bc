// The commands that take a command back or put it back as a new command of their
// own, for a main line whose rows the hub already has.
import type { Row } from '@/tree/sql'
import { keyColumns } from '@/tree/tables'
import { parseRowKey } from '@/tree/rowKeys'
import type { ChangeLogRow } from './changeLog'
import type { Command } from './command'
import type { CommandTx } from './CommandTx'
import { historyRedoType, historyUndoType } from './undoCandidates'

function image(json: string | null): Row {
  return json ? (JSON.parse(json) as Row) : {}
}

function withoutKeys(table: string, values: Row): Row {
  const keys = keyColumns(table)
  return Object.fromEntries(Object.entries(values).filter(([column]) => !keys.includes(column)))
}

function keyOf(change: ChangeLogRow) {
  return parseRowKey(change.table_name, change.row_id)
}

export const bulkInBetween = 'a GEDCOM import lies in between: restore the safety copy made before it instead'

/** Takes one change row back inside a running command. */
export async function revertChange(tx: CommandTx, change: ChangeLogRow): Promise<void> {
  if (change.op === 'bulk') throw new Error(bulkInBetween)
  if (change.op === 'insert') await tx.delete(change.table_name, keyOf(change))
  else if (change.op === 'delete') tx.insert(change.table_name, image(change.before_json))
  else if (change.op === 'update') await tx.update(change.table_name, keyOf(change), withoutKeys(change.table_name, image(change.before_json)))
}

export async function revertChangeRows(rows: readonly ChangeLogRow[], tx: CommandTx): Promise<void> {
  for (const change of [...rows].reverse()) await revertChange(tx, change)
}

export async function reapplyChangeRows(rows: readonly ChangeLogRow[], tx: CommandTx): Promise<void> {
  for (const change of rows) {
    if (change.op === 'insert') tx.insert(change.table_name, image(change.after_json))
    else if (change.op === 'delete') await tx.delete(change.table_name, keyOf(change))
    else if (change.op === 'update') await tx.update(change.table_name, keyOf(change), withoutKeys(change.table_name, image(change.after_json)))
  }
}

export interface CompensationArgs {
  rows: readonly ChangeLogRow[]
  targetLabel: string
}

export const historyUndo: Command<CompensationArgs, void> = {
  type: historyUndoType,
  label: ({ targetLabel }) => `Ongedaan gemaakt: ${targetLabel}`,
  run: ({ rows }, tx) => revertChangeRows(rows, tx),
}

export const historyRedo: Command<CompensationArgs, void> = {
  type: historyRedoType,
  label: ({ targetLabel }) => `Opnieuw gedaan: ${targetLabel}`,
  run: ({ rows }, tx) => reapplyChangeRows(rows, tx),
}
