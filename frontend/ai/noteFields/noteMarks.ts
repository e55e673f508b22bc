// Fragments taken over into fields are remembered per note, inside the accepting
// command, so that undo forgets them again and later scans skip them.
import type { CommandTx } from '@/versions/CommandTx'
import { fragmentHash, type FoundFragment } from './fragments'

export async function markFragment(tx: CommandTx, noteId: string, found: FoundFragment, proposalId: string): Promise<void> {
  const hash = fragmentHash(found.text)
  const marked = await tx.query('SELECT id FROM ai_note_marks WHERE note_id = ? AND fragment_hash = ? LIMIT 1', [noteId, hash])
  if (marked.length > 0) return
  tx.insert('ai_note_marks', {
    id: tx.newId(),
    note_id: noteId,
    fragment_text: found.text,
    fragment_hash: hash,
    span_start: found.start,
    span_end: found.end,
    proposal_id: proposalId,
    created_at: tx.now,
  })
}
