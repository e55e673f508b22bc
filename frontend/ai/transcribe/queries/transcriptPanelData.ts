// What the transcript panel shows of one media item: the saved transcript, the newest
// open draft and the open field proposals drawn from its transcript.
import type { TreeDb } from '@/tree/TreeDb'
import { listAiProposals, type AiProposalRow } from '../../proposals/proposalRows'
import { readTranscriptPayload } from '../transcriptApplier'
import { findTranscriptNote } from './mediaContext'
import { readTranscriptFieldPayload, type TranscriptFieldPayload } from './transcriptFieldKnown'

export interface TranscriptFieldView {
  id: string
  payload: TranscriptFieldPayload
  fragment: string
  confidence: number | null
}

export interface TranscriptPanelData {
  saved: { id: string; text: string } | null
  draft: { id: string; text: string } | null
  fields: TranscriptFieldView[]
}

export const emptyTranscriptPanelData: TranscriptPanelData = Object.freeze({ saved: null, draft: null, fields: [] })

/** A damaged row is nothing to show. */
function readJson(text: string | null): unknown {
  try {
    return text === null ? null : JSON.parse(text)
  } catch {
    return null
  }
}

function fieldView(row: AiProposalRow, mediaId: string): TranscriptFieldView | null {
  const payload = readTranscriptFieldPayload(readJson(row.payload_json))
  if (!payload || payload.mediaId !== mediaId) return null
  const fragment = (readJson(row.evidence_json) as { fragment?: unknown } | null)?.fragment
  return { id: row.id, payload, fragment: typeof fragment === 'string' ? fragment : '', confidence: row.confidence }
}

export async function transcriptPanelData(db: Pick<TreeDb, 'query'>, mediaId: string): Promise<TranscriptPanelData> {
  const [saved, drafts, fields] = await Promise.all([
    findTranscriptNote(db, mediaId),
    listAiProposals(db, { kind: 'transcript', status: 'open' }),
    listAiProposals(db, { kind: 'transcriptField', status: 'open' }),
  ])
  // Newest first: the first draft of this item is the one shown.
  const draftRow = drafts.find((row) => row.target_type === 'media' && row.target_id === mediaId)
  const draftText = draftRow ? readTranscriptPayload(readJson(draftRow.payload_json))?.text : undefined
  return {
    saved,
    draft: draftRow && draftText !== undefined ? { id: draftRow.id, text: draftText } : null,
    fields: fields
      .map((row) => fieldView(row, mediaId))
      .filter((view): view is TranscriptFieldView => view !== null)
      .reverse(),
  }
}
