// The rows that hang on a record through its target type and id: citations (with what
// hangs on them), notes (with their AI marks), media links, web links and extensions.
// A command that removes a record removes these first, one logged row each, so that
// undo brings every one of them back with the record.
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { CommandTx } from '@/versions/CommandTx'

/** What hangs on a citation is filed under this target type. */
export const citationTargetType = 'citation'

export type HangingTable = 'citations' | 'notes' | 'media_links' | 'links' | 'extensions'

/** Whole rows of the table whose target is one of the records, read in parts. */
export function rowsHangingOn(tx: CommandTx, table: HangingTable, targetType: string, ids: readonly string[]): Promise<Row[]> {
  return queryByIds(tx, ids, (list) => `SELECT * FROM ${table} WHERE target_type = ? AND target_id IN (${list})`, [targetType])
}

/** Removes the notes together with their AI note marks. */
export async function removeNotes(tx: CommandTx, notes: readonly Row[]): Promise<void> {
  const ids = notes.map((note) => String(note.id))
  tx.deleteRead('ai_note_marks', await queryByIds(tx, ids, (list) => `SELECT * FROM ai_note_marks WHERE note_id IN (${list})`))
  tx.deleteRead('notes', notes)
}

/** Removes the citations together with what hangs on them. */
export async function removeCitations(tx: CommandTx, citations: readonly Row[]): Promise<void> {
  await removeCitationsOnce(tx, citations, new Set())
}

/** Removes everything that hangs on the records of one target type; the records themselves stay. */
export async function removeDependants(tx: CommandTx, targetType: string, ids: readonly string[]): Promise<void> {
  await removeDependantsOnce(tx, targetType, ids, new Set())
}

// `gone` holds the citations already on their way out, so a citation that (through
// others) hangs on itself cannot send the walk round in circles.
async function removeCitationsOnce(tx: CommandTx, citations: readonly Row[], gone: Set<string>): Promise<void> {
  const fresh = citations.filter((citation) => !gone.has(String(citation.id)))
  if (fresh.length === 0) return
  for (const citation of fresh) gone.add(String(citation.id))
  await removeDependantsOnce(
    tx,
    citationTargetType,
    fresh.map((citation) => String(citation.id)),
    gone,
  )
  tx.deleteRead('citations', fresh)
}

async function removeDependantsOnce(tx: CommandTx, targetType: string, ids: readonly string[], gone: Set<string>): Promise<void> {
  if (ids.length === 0) return
  await removeCitationsOnce(tx, await rowsHangingOn(tx, 'citations', targetType, ids), gone)
  await removeNotes(tx, await rowsHangingOn(tx, 'notes', targetType, ids))
  for (const table of ['media_links', 'links', 'extensions'] as const) {
    tx.deleteRead(table, await rowsHangingOn(tx, table, targetType, ids))
  }
}
