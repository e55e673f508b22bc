// CSV of a report's table: ";" between cells, CR LF after every row, quotes only where
// needed. A cell that a spreadsheet would read as a formula is written as text.
import type { ReportDocument } from '../document/reportDocument'

// The characters with which a spreadsheet starts a formula (OWASP's list).
const formulaStart = /^[=+\-@\t\r]/

export function csvCell(text: string, separator = ';'): string {
  const cell = formulaStart.test(text) ? `'${text}` : text
  if (cell.includes(separator) || /["\n\r]/.test(cell)) return `"${cell.replace(/"/g, '""')}"`
  return cell
}

/** Without byte-order mark: callers that save a file put U+FEFF in front. */
export function toCsv(head: readonly string[], rows: readonly (readonly string[])[], separator = ';'): string {
  return [head, ...rows].map((row) => `${row.map((cell) => csvCell(cell, separator)).join(separator)}\r\n`).join('')
}

/** The first table of the document, or the empty text without one. */
export function reportCsv(document: ReportDocument, separator = ';'): string {
  const first = document.blocks.find((block) => block.kind === 'table')
  return first ? toCsv(first.head, first.rows, separator) : ''
}
