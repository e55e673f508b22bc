// The rows a source picker offers: the found sources, then a row to create one from the typed title.

export interface FoundSource {
  id: string
  title: string
  author: string | null
}

export type SourceRow = { kind: 'source'; source: FoundSource } | { kind: 'create'; title: string }

/** A create row follows unless the text is blank or a found source already bears that title (case aside). */
export function sourcePickerRows(found: readonly FoundSource[], typed: string): SourceRow[] {
  const rows: SourceRow[] = found.map((source) => ({ kind: 'source', source }))
  const title = typed.trim()
  const taken = found.some((source) => source.title.toLowerCase() === title.toLowerCase())
  if (title !== '' && !taken) rows.push({ kind: 'create', title })
  return rows
}

/** The active row after Up or Down: one step, held at the first and the last row. */
export function steppedRow(active: number, count: number, step: 1 | -1): number {
  if (count === 0) return 0
  return Math.min(count - 1, Math.max(0, active + step))
}
