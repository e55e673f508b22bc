// A saved transcript becomes `transcriptField` proposals: the lines go with the linked
// persons and event as references, and each answered item is tied to the fragment of
// the transcript that states it. What is marked, proposed or in the tree already is skipped.
import { AiError } from '../core/AiError'
import { checkAiBudget } from '../core/budget'
import { aiCostEur, estimateAiCost } from '../core/cost'
import { failAiRunOnError, finishAiRun, startAiRun } from '../core/runs'
import { aiSpentThisMonth, recordAiUsage } from '../core/usage'
import { createAiProposals, listAiProposals, type AiProposalDraft } from '../proposals/proposalRows'
import { restorePseudonyms } from '../redaction'
import type { AiConfirmation } from '../stores/preview'
import type { AiFeatureContext } from '../stores/ai'
import { checkTranscriptFieldItems, transcriptFieldKey, type CheckedTranscriptField, type TranscriptFieldEvidence } from './checkTranscriptFieldItems'
import { loadTranscriptContext } from './queries/transcriptContext'
import { readTranscriptFieldPayload, transcriptFieldKnown } from './queries/transcriptFieldKnown'
import { transcriptFieldsRequest } from './transcriptFieldsRequest'

export const transcribeFieldsFeature = 'transcribeFields'

export type TranscriptFieldsStatus = 'done' | 'noTranscript' | 'noTarget' | 'declined'

export interface TranscriptFieldsOptions {
  mediaId: string
  confirm?: (confirmation: AiConfirmation) => Promise<boolean>
  signal?: AbortSignal
}

export interface TranscriptFieldsResult {
  status: TranscriptFieldsStatus
  runId: string | null
  proposalIds: string[]
  skippedDuplicate: number
  rejectedInvalid: number
  costEur: number
}

/** The fragments already taken over from this note, and the keys of the proposals that still count. */
async function knownContent(db: AiFeatureContext['db'], noteId: string): Promise<{ marked: Set<string>; keys: Set<string> }> {
  const marks = await db.query<{ fragment_hash: string }>('SELECT fragment_hash FROM ai_note_marks WHERE note_id = ?', [noteId])
  const keys = new Set<string>()
  for (const row of await listAiProposals(db, { kind: 'transcriptField' })) {
    if (row.status === 'stale') continue
    try {
      const payload = readTranscriptFieldPayload(JSON.parse(row.payload_json))
      const evidence = JSON.parse(row.evidence_json ?? 'null') as Partial<TranscriptFieldEvidence> | null
      if (payload && typeof evidence?.fragmentHash === 'string') keys.add(transcriptFieldKey(payload, evidence.fragmentHash))
    } catch {
      // A proposal whose JSON cannot be read says nothing about what is known.
    }
  }
  return { marked: new Set(marks.map((mark) => mark.fragment_hash)), keys }
}

function draftOf({ payload, evidence, confidence }: CheckedTranscriptField): AiProposalDraft {
  const [targetType, targetId] = payload.personId !== null ? ['person', payload.personId] : ['fact', payload.factId!]
  return { kind: 'transcriptField', targetType, targetId, payload, evidence, confidence }
}

export async function proposeTranscriptFields(context: AiFeatureContext, options: TranscriptFieldsOptions): Promise<TranscriptFieldsResult> {
  const { db, provider, settings, now } = context
  const result: TranscriptFieldsResult = { status: 'done', runId: null, proposalIds: [], skippedDuplicate: 0, rejectedInvalid: 0, costEur: 0 }
  const transcript = await loadTranscriptContext(db, options.mediaId, now)
  if (!transcript) return { ...result, status: 'noTranscript' }
  if (transcript.persons.size === 0 && transcript.fact === null) return { ...result, status: 'noTarget' }

  const model = settings.model
  const { request, redacted } = await transcriptFieldsRequest(db, transcript, { now, model })
  const estimate = estimateAiCost(request, model)
  const budget = checkAiBudget(estimate.costEur, await aiSpentThisMonth(db, now), settings)
  if (!budget.ok) throw new AiError('budget', `monthly budget: €${budget.remainingEur.toFixed(2)} left`)
  if (options.confirm) {
    const answer = await options.confirm({ payload: request.payload.text, estimate, aboveLimit: budget.needsConfirm })
    if (answer !== true || options.signal?.aborted) return { ...result, status: 'declined' }
  }

  const known = await knownContent(db, transcript.noteId)
  const runId = await startAiRun(db, { feature: transcribeFieldsFeature, model, now })
  result.runId = runId
  return failAiRunOnError(db, runId, async () => {
    const reply = await provider.complete(request)
    const usage = reply.usage
    result.costEur = aiCostEur(model, usage.inputTokens, usage.outputTokens)
    await recordAiUsage(db, { runId, feature: transcribeFieldsFeature, model, ...usage, costEur: result.costEur, payload: request.payload, keepPayload: settings.keepPayloads, now })
    const checked = checkTranscriptFieldItems(restorePseudonyms(reply.json, redacted.mapping), transcript)
    if (checked.valid.length === 0 && checked.invalid.some((refused) => refused.reason === 'shape')) throw new AiError('bad_response', 'no proposals in the answer')
    result.rejectedInvalid = checked.invalid.length
    const drafts: AiProposalDraft[] = []
    for (const item of checked.valid) {
      const key = transcriptFieldKey(item.payload, item.evidence.fragmentHash)
      if (known.marked.has(item.evidence.fragmentHash) || known.keys.has(key) || (await transcriptFieldKnown(db, item.payload))) {
        result.skippedDuplicate++
        continue
      }
      known.keys.add(key)
      drafts.push(draftOf(item))
    }
    result.proposalIds = await createAiProposals(db, runId, drafts, now)
    await finishAiRun(db, runId, { status: 'done', usage, costEur: result.costEur })
    return result
  })
}
