// Cuts an import into parts of bounded size for a tree linked to a hub: each part
// becomes one transaction of change rows the sync engine can send.
import type { Row } from '@/tree/sql'
import type { CommandOp } from '@/versions/command'
import { IMPORT_TABLES, type ImportRow, type ImportTable } from '../import'
import { storedRow } from './importRows'

export const PART_MAX_ROWS = 5000
export const PART_MAX_CHARS = 4_194_304

export type ImportRowsByTable = Partial<Record<ImportTable, readonly ImportRow[]>>

export function splitRowsIntoParts(rowsByTable: ImportRowsByTable): CommandOp[][] {
  const parts: CommandOp[][] = []
  let part: CommandOp[] = []
  let size = 0
  for (const table of IMPORT_TABLES) {
    for (const row of rowsByTable[table] ?? []) {
      const stored: Row = storedRow(row)
      const rowSize = JSON.stringify(stored).length
      if (part.length === PART_MAX_ROWS || (part.length > 0 && size + rowSize > PART_MAX_CHARS)) {
        parts.push(part)
        part = []
        size = 0
      }
      part.push({ table, rowId: String(stored.id), op: 'insert', before: null, after: stored, full: stored })
      size += rowSize
    }
  }
  if (part.length > 0) parts.push(part)
  return parts
}
