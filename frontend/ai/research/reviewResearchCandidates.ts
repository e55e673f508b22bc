// An AI judges research clues one by one; each verdict becomes a proposal as soon as
// it arrives: `link` when the clue would change the tree, `research` for a todo.
import { judgeRequests, planJudgements, type JudgePlan } from '../core/judgeRequests'
import { loadVerdictPersons } from '../duplicates/queries/verdictRecords'
import { createAiProposals } from '../proposals/proposalRows'
import { protectedPersonIds, restorePseudonyms } from '../redaction'
import type { AiFeatureContext } from '../stores/ai'
import type { ResearchCandidate, ResearchDetector } from './candidate'
import { findResearchCandidates } from './findResearchCandidates'
import { checkResearchAnswer, researchMaxOutputTokens, researchPayloadText, researchSchema, researchSystemPrompt } from './judgeRequest'
import type { ResearchProposalPayload } from './researchPayload'

export const researchFeature = 'research'

export type ResearchPlan = JudgePlan

export interface ResearchReviewOptions {
  personId?: string
  detectors?: readonly ResearchDetector[]
  /** Judge only these candidate keys. */
  keys?: readonly string[]
  maxCandidates?: number
  /** Cost limit of this run in euro; 0 is none. */
  limitEur?: number
  signal?: AbortSignal
  confirm?: (plan: ResearchPlan) => Promise<boolean>
  onProgress?: (done: number, total: number) => void
}

export interface ResearchReviewResult {
  status: 'done' | 'declined' | 'cancelled' | 'budget' | 'failed'
  runId: string | null
  reviewed: number
  failed: number
  proposalIds: string[]
  skippedLiving: number
  costEur: number
  error?: string
}

export async function reviewResearchCandidates(context: AiFeatureContext, options: ResearchReviewOptions = {}): Promise<ResearchReviewResult> {
  const { db, now } = context
  const { maxCandidates = 10, limitEur = 0 } = options
  const result: ResearchReviewResult = { status: 'done', runId: null, reviewed: 0, failed: 0, proposalIds: [], skippedLiving: 0, costEur: 0 }

  let candidates = await findResearchCandidates(db, { personId: options.personId, detectors: options.detectors, now })
  if (options.keys) {
    const wanted = new Set(options.keys)
    candidates = candidates.filter((candidate) => wanted.has(candidate.key))
  }
  const selected: ResearchCandidate[] = []
  for (const candidate of candidates) {
    if (candidate.living) result.skippedLiving++
    else if (selected.length < maxCandidates) selected.push(candidate)
  }
  if (selected.length === 0) return result

  const protectedIds = await protectedPersonIds(db, { now })
  const persons = await loadVerdictPersons(db, selected.flatMap((candidate) => candidate.personIds), protectedIds)
  const records = new Map([...persons].map(([id, person]) => [id, person.record]))
  const texts = selected.map((candidate) => researchPayloadText(candidate, records))
  const form = { system: researchSystemPrompt, schema: researchSchema, maxOutputTokens: researchMaxOutputTokens }
  const planned = await planJudgements(context, selected, texts, form, options.confirm)
  if (!planned) return { ...result, status: 'declined' }

  const outcome = await judgeRequests(context, researchFeature, planned, { limitEur, signal: options.signal, onProgress: options.onProgress }, async (item, answer, runId) => {
    const verdict = restorePseudonyms(checkResearchAnswer(answer), item.mapping)
    const { candidate } = item
    const todo = candidate.action.type === 'todo'
    const payload: ResearchProposalPayload = {
      key: candidate.key,
      detector: candidate.detector,
      personIds: candidate.personIds,
      action: candidate.action,
      ...(todo ? { text: verdict.explanation } : {}),
    }
    const [id] = await createAiProposals(
      db,
      runId,
      [
        {
          kind: todo ? 'research' : 'link',
          targetType: 'person',
          targetId: candidate.subjectId,
          payload,
          evidence: { score: candidate.score, signals: candidate.signals, verdict: verdict.verdict, evidence: verdict.evidence },
          confidence: verdict.confidence,
          explanation: verdict.explanation,
        },
      ],
      now,
    )
    return id
  })
  return { ...result, ...outcome }
}
