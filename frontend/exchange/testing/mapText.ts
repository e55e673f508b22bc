// Maps GEDCOM lines written in a test, with numbered ids and a fixed time.

import { parseGedcomLines } from '../gedcom'
import { mapGedcomToRows, type ImportModel, type ImportRow, type ImportTable } from '../import'

export const TEST_NOW = '2024-05-01T12:00:00.000Z'

export function numberedIds(): () => string {
  let next = 0
  return () => `id${++next}`
}

export function mapLines(...lines: string[]): ImportModel {
  return mapGedcomToRows(parseGedcomLines(lines.join('\n')), { now: TEST_NOW, newId: numberedIds() })
}

/** The rows of a table with only the columns asked for. */
export function pick(model: ImportModel, table: ImportTable, ...columns: string[]): ImportRow[] {
  return model.rows[table].map((row) => Object.fromEntries(columns.map((column) => [column, row[column]])))
}

/** The extension rows as target type, tag and stored lines. */
export function extensionsOf(model: ImportModel): [string, string, string][] {
  return model.rows.extensions.map((row) => [row.target_type as string, row.tag as string, row.raw_lines as string])
}
