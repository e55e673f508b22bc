// Cuts an import into parts of bounded size for a tree linked to a hub: each part
// becomes one transaction of change rows the sync engine can send.
import { sizedRuns } from '@/shell/lib/sizedRuns'
import type { Row } from '@/tree/sql'
import type { CommandOp } from '@/versions/command'
import { IMPORT_TABLES, type ImportRow, type ImportTable } from '../import'
import { storedRow } from './importRows'

export const PART_MAX_ROWS = 5000
export const PART_MAX_CHARS = 4_194_304

export type ImportRowsByTable = Partial<Record<ImportTable, readonly ImportRow[]>>

export function splitRowsIntoParts(rowsByTable: ImportRowsByTable): CommandOp[][] {
  const ops = IMPORT_TABLES.flatMap((table) =>
    (rowsByTable[table] ?? []).map((row): CommandOp => {
      const stored: Row = storedRow(row)
      return { table, rowId: String(stored.id), op: 'insert', before: null, after: stored, full: stored }
    }),
  )
  return sizedRuns(ops, (op) => JSON.stringify(op.after).length, PART_MAX_CHARS, PART_MAX_ROWS)
}
