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
  // Read at once, removed in order.
  const [citations, notes, mediaLinks, links, extensions] = await Promise.all(
    (['citations', 'notes', 'media_links', 'links', 'extensions'] as const).map((table) => rowsHangingOn(tx, table, targetType, ids)),
  )
  await removeCitationsOnce(tx, citations, gone)
  await removeNotes(tx, notes)
  tx.deleteRead('media_links', mediaLinks)
  tx.deleteRead('links', links)
  tx.deleteRead('extensions', extensions)
}

/**
 * Moves what hangs on one record onto another of the same type, when the first is
 * merged away: each row re-pointed and appended after the second's own, one logged
 * update each. A file the second already has is not linked twice, and the second
 * keeps its own primary file.
 */
export function moveDependants(tx: CommandTx, targetType: string, fromId: string, intoId: string): Promise<void> {
  return moveDependantsOf(tx, targetType, new Map([[fromId, intoId]]))
}

/** `moveDependants` for many records at once (merged-away id to the id it goes into), one read per table. */
export async function moveDependantsOf(tx: CommandTx, targetType: string, moves: ReadonlyMap<string, string>): Promise<void> {
  if (moves.size === 0) return
  const ids = [...new Set([...moves.keys(), ...moves.values()])]
  for (const table of ['citations', 'notes', 'media_links', 'links', 'extensions'] as const) {
    const byTarget = new Map<string, Row[]>()
    for (const row of await rowsHangingOn(tx, table, targetType, ids)) {
      const target = String(row.target_id)
      byTarget.set(target, [...(byTarget.get(target) ?? []), row])
    }
    for (const [fromId, intoId] of moves) {
      const staying = byTarget.get(intoId) ?? []
      const moving = byTarget.get(fromId) ?? []
      let next = staying.reduce((top, row) => Math.max(top, Number(row.sort_order)), -1) + 1
      const linkedMedia = new Set(staying.map((row) => row.media_id))
      let hasPrimary = staying.some((row) => row.is_primary === 1)
      for (const row of [...moving].sort((a, b) => Number(a.sort_order) - Number(b.sort_order))) {
        if (table === 'media_links' && linkedMedia.has(row.media_id)) {
          tx.deleteRead(table, [row])
          continue
        }
        const patch: Row = { target_id: intoId, sort_order: next++ }
        if (table === 'media_links') {
          linkedMedia.add(row.media_id)
          if (row.is_primary === 1) {
            patch.is_primary = hasPrimary ? 0 : 1
            hasPrimary = true
          }
        }
        tx.updateRead(table, [row], patch)
      }
    }
  }
}
