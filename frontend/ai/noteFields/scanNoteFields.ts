// Free-text notes of persons and events, sent in batches, become `noteField`
// proposals tied to the fragment that states them. Each batch's proposals are stored
// as it is answered, so a stopped scan keeps them and a new one skips them.
import { judgeRequests, planJudgements } from '../core/judgeRequests'
import type { AiCostEstimate } from '../core/cost'
import { createAiProposals, listAiProposals, type AiProposalDraft } from '../proposals/proposalRows'
import { protectedPersonIds, restorePseudonyms } from '../redaction'
import type { AiFeatureContext } from '../stores/ai'
import { checkNoteFieldAnswer, type CheckedNoteField } from './checkNoteFieldAnswer'
import { fragmentHash } from './fragments'
import { presentInTree, readNoteFieldPayload, type NoteFieldEvidence, type NoteFieldPayload } from './noteFieldPayload'
import { batchNotes, noteBatchText, noteFieldMaxOutputTokens, noteFieldSchema, noteFieldSystemPrompt, type Religion } from './noteFieldRequest'
import { loadScannedNotes, type ScannedNote } from './scannedNotes'

export const noteFieldsFeature = 'noteFields'

export type NoteScanStatus = 'done' | 'declined' | 'cancelled' | 'budget' | 'failed'

export interface NoteScanPlan {
  notes: ScannedNote[]
  batches: number
  payloads: string[]
  estimate: AiCostEstimate
  aboveLimit: boolean
  skippedLiving: number
}

export interface NoteScanOptions {
  /** Only notes about one of these persons. */
  personIds?: readonly string[]
  maxNotes?: number
  /** Cost limit of this run in euro; 0 is none. */
  limitEur?: number
  signal?: AbortSignal
  confirm?: (plan: NoteScanPlan) => Promise<boolean>
  onProgress?: (done: number, total: number) => void
}

export interface NoteScanResult {
  status: NoteScanStatus
  runId: string | null
  scanned: number
  skippedLiving: number
  skippedShort: number
  proposalIds: string[]
  skippedDuplicate: number
  rejectedInvalid: number
  failedBatches: number
  costEur: number
  error?: string
}

const proposalKey = (noteId: string, hash: string, field: string, value: string): string => JSON.stringify([noteId, hash, field, value.trim().toLowerCase()])

/** The marked fragments, and the keys of the proposals that still count. */
async function knownFragments(db: AiFeatureContext['db']): Promise<{ marked: Set<string>; keys: Set<string> }> {
  const marks = await db.query<{ note_id: string; fragment_hash: string }>('SELECT note_id, fragment_hash FROM ai_note_marks')
  const marked = new Set(marks.map((mark) => JSON.stringify([mark.note_id, mark.fragment_hash])))
  const keys = new Set<string>()
  for (const row of await listAiProposals(db, { kind: 'noteField' })) {
    if (row.status === 'stale') continue
    try {
      const payload = readNoteFieldPayload(JSON.parse(row.payload_json))
      const evidence = JSON.parse(row.evidence_json ?? 'null') as Partial<NoteFieldEvidence> | null
      if (payload && typeof evidence?.fragmentHash === 'string') keys.add(proposalKey(payload.noteId, evidence.fragmentHash, payload.targetField, payload.value))
    } catch {
      // A proposal whose JSON cannot be read says nothing about what is known.
    }
  }
  return { marked, keys }
}

function draftOf(item: CheckedNoteField, hash: string): AiProposalDraft {
  const { note, found } = item
  const payload: NoteFieldPayload = { noteId: note.noteId, targetField: item.targetField, value: item.value, personId: note.personId, factId: note.factId }
  if (item.year !== undefined) payload.year = item.year
  const evidence: NoteFieldEvidence = { noteId: note.noteId, fragment: found.text, fragmentHash: hash, span: [found.start, found.end] }
  return { kind: 'noteField', targetType: note.targetType, targetId: note.targetId, payload, evidence, confidence: item.confidence }
}

export async function scanNoteFields(context: AiFeatureContext, options: NoteScanOptions = {}): Promise<NoteScanResult> {
  const { db, now } = context
  const result: NoteScanResult = {
    status: 'done',
    runId: null,
    scanned: 0,
    skippedLiving: 0,
    skippedShort: 0,
    proposalIds: [],
    skippedDuplicate: 0,
    rejectedInvalid: 0,
    failedBatches: 0,
    costEur: 0,
  }
  const protectedIds = await protectedPersonIds(db, { now })
  const limitTo = options.personIds ? new Set(options.personIds) : null
  const selected: ScannedNote[] = []
  for (const note of await loadScannedNotes(db)) {
    if (limitTo && !note.involved.some((id) => limitTo.has(id))) continue
    if (note.involved.some((id) => protectedIds.has(id))) result.skippedLiving++
    else if (note.text.trim().length < 6) result.skippedShort++
    else if (selected.length < (options.maxNotes ?? Infinity)) selected.push(note)
  }
  if (selected.length === 0) return result

  const religions = await db.query<Religion>('SELECT id, name FROM religions ORDER BY name, id')
  const batches = batchNotes(selected)
  const form = { system: noteFieldSystemPrompt(religions), schema: noteFieldSchema, maxOutputTokens: noteFieldMaxOutputTokens }
  const confirm = options.confirm
  const planned = await planJudgements(
    context,
    batches,
    batches.map(noteBatchText),
    form,
    confirm && ((plan) => confirm({ notes: selected, batches: plan.pairs, payloads: plan.payloads, estimate: plan.estimate, aboveLimit: plan.aboveLimit, skippedLiving: result.skippedLiving })),
  )
  if (!planned) return { ...result, status: 'declined' }

  const known = await knownFragments(db)
  const outcome = await judgeRequests(context, noteFieldsFeature, planned, options, async ({ candidate: batch, mapping }, answer, runId) => {
    result.scanned += batch.length
    const checked = checkNoteFieldAnswer(restorePseudonyms(answer, mapping), batch, religions)
    result.rejectedInvalid += checked.refused.length
    const drafts: AiProposalDraft[] = []
    for (const item of checked.valid) {
      const hash = fragmentHash(item.found.text)
      const key = proposalKey(item.note.noteId, hash, item.targetField, item.value)
      const draft = draftOf(item, hash)
      if (known.marked.has(JSON.stringify([item.note.noteId, hash])) || known.keys.has(key) || (await presentInTree(db, draft.payload as NoteFieldPayload))) {
        result.skippedDuplicate++
        continue
      }
      known.keys.add(key)
      drafts.push(draft)
    }
    return createAiProposals(db, runId, drafts, now)
  })
  return { ...result, status: outcome.status, runId: outcome.runId, proposalIds: outcome.proposalIds, failedBatches: outcome.failed, costEur: outcome.costEur, ...(outcome.error ? { error: outcome.error } : {}) }
}
