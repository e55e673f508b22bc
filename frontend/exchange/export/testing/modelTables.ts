// An import model's rows as the tables the export reads, for tests that go round
// from file to rows to file without a tree.

import type { ImportModel } from '../../import'
import { EXPORT_TABLES, type ExportRow, type ExportTables } from '../exportTables'

export function tablesOfModel(model: ImportModel, extra: Partial<Record<keyof ExportTables, ExportRow[]>> = {}): ExportTables {
  const rows = model.rows as unknown as Record<string, ExportRow[]>
  const tables = Object.fromEntries(EXPORT_TABLES.map((table) => [table, [...(rows[table] ?? []), ...(extra[table] ?? [])]]))
  return { ...(tables as unknown as Omit<ExportTables, 'referencePersonId'>), referencePersonId: model.referencePersonId }
}
