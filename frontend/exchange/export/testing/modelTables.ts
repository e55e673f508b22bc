// An import model's rows as the tables the export reads, for tests that go round
// from file to rows to file without a tree.

import type { ImportModel } from '../../import'
import { EXPORT_TABLES, exportTablesOf, type ExportRowObjects, type ExportTables } from '../exportTables'

export function tablesOfModel(model: ImportModel, extra: ExportRowObjects = {}): ExportTables {
  const rows = model.rows as ExportRowObjects
  return exportTablesOf(Object.fromEntries(EXPORT_TABLES.map((table) => [table, [...(rows[table] ?? []), ...(extra[table] ?? [])]])), model.referencePersonId)
}
