// The fragment a proposal's evidence quotes, found again in the note's current text, so
// a proposal whose fragment was edited out no longer applies.
import type { CommandTx } from '@/versions/CommandTx'
import type { AiProposalRow } from '../proposals/proposalRows'
import { findFragment, type FoundFragment } from './fragments'

export async function evidenceFragment(row: AiProposalRow, noteId: string, tx: CommandTx): Promise<FoundFragment | null> {
  let fragment: unknown
  try {
    fragment = (JSON.parse(row.evidence_json ?? 'null') as { fragment?: unknown } | null)?.fragment
  } catch {
    return null
  }
  const note = await tx.get('notes', noteId)
  return typeof fragment === 'string' && note ? findFragment(String(note.text), fragment) : null
}
