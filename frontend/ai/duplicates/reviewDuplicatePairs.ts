// An AI judges candidate pairs of the duplicate finder; each verdict becomes a
// proposal as soon as it arrives, so a stopped review keeps what it judged.
import { findDuplicates } from '@/search/duplicates/findDuplicates'
import { pairKey, type DuplicateCandidate } from '@/search/duplicates/scorePair'
import { judgeRequests, planJudgements, type JudgePlan } from '../core/judgeRequests'
import { createAiProposals, listAiProposals } from '../proposals/proposalRows'
import { protectedPersonIds, restorePseudonyms } from '../redaction'
import type { AiFeatureContext } from '../stores/ai'
import { keptAndChoices, normalizeDuplicatePayload, actionOfVerdict, type DuplicatePayload } from './duplicatePayload'
import { loadVerdictPersons } from './queries/verdictRecords'
import { checkVerdictAnswer, verdictMaxOutputTokens, verdictPayloadText, verdictSchema, verdictSystemPrompt } from './verdictRequest'

export const duplicatesFeature = 'duplicates'

export interface DuplicatePair {
  a: string
  b: string
}

export type DuplicatePlan = JudgePlan

export interface ReviewOptions {
  minScore?: number
  /** Judge only these pairs (either order). */
  pairs?: readonly DuplicatePair[]
  maxPairs?: number
  /** Cost limit of this run in euro; 0 is none. */
  limitEur?: number
  signal?: AbortSignal
  confirm?: (plan: DuplicatePlan) => Promise<boolean>
  onProgress?: (done: number, total: number) => void
}

export type ReviewStatus = 'done' | 'declined' | 'cancelled' | 'budget' | 'failed'

export interface ReviewResult {
  status: ReviewStatus
  runId: string | null
  reviewed: number
  failed: number
  proposalIds: string[]
  skippedLiving: DuplicatePair[]
  skippedKnown: number
  costEur: number
  error?: string
}

/** The pairs that have a verdict proposal that still counts. */
async function knownPairs(db: AiFeatureContext['db']): Promise<Set<string>> {
  const rows = await listAiProposals(db, { kind: 'duplicate' })
  const known = new Set<string>()
  for (const row of rows) {
    if (row.status === 'stale') continue
    const { keepId, dropId } = normalizeDuplicatePayload(JSON.parse(row.payload_json))
    known.add(pairKey(keepId, dropId))
  }
  return known
}

export async function reviewDuplicatePairs(context: AiFeatureContext, options: ReviewOptions = {}): Promise<ReviewResult> {
  const { db, now } = context
  const { minScore = 50, maxPairs = 10, limitEur = 0, signal } = options
  const result: ReviewResult = { status: 'done', runId: null, reviewed: 0, failed: 0, proposalIds: [], skippedLiving: [], skippedKnown: 0, costEur: 0 }

  let candidates = await findDuplicates(db, { minScore })
  if (options.pairs) {
    const wanted = new Set(options.pairs.map((pair) => pairKey(pair.a, pair.b)))
    candidates = candidates.filter((candidate) => wanted.has(pairKey(candidate.a, candidate.b)))
  }
  const [protectedIds, known] = await Promise.all([protectedPersonIds(db, { now }), knownPairs(db)])
  const selected: DuplicateCandidate[] = []
  for (const candidate of candidates) {
    if (protectedIds.has(candidate.a) || protectedIds.has(candidate.b)) result.skippedLiving.push({ a: candidate.a, b: candidate.b })
    else if (known.has(pairKey(candidate.a, candidate.b))) result.skippedKnown++
    else if (selected.length < maxPairs) selected.push(candidate)
  }
  if (selected.length === 0) return result

  const persons = await loadVerdictPersons(db, selected.flatMap((pair) => [pair.a, pair.b]), protectedIds)
  const texts = selected.map((pair) => verdictPayloadText(persons.get(pair.a)?.record ?? {}, persons.get(pair.b)?.record ?? {}))
  const form = { system: verdictSystemPrompt, schema: verdictSchema, maxOutputTokens: verdictMaxOutputTokens }
  const planned = await planJudgements(context, selected, texts, form, options.confirm)
  if (!planned) return { ...result, status: 'declined' }

  const outcome = await judgeRequests(context, duplicatesFeature, planned, { limitEur, signal, onProgress: options.onProgress }, async (pair, answer, runId) => {
    const verdict = restorePseudonyms(checkVerdictAnswer(answer), pair.mapping)
    const sides = [persons.get(pair.candidate.a), persons.get(pair.candidate.b)]
    if (!sides[0] || !sides[1]) throw new Error(`person of the pair ${pair.candidate.a} / ${pair.candidate.b} is gone`)
    const { keep, drop, choices } = keptAndChoices(sides[0].side, sides[1].side)
    const action = actionOfVerdict(verdict.verdict)
    const payload: DuplicatePayload = { keepId: keep.id, dropId: drop.id, verdict: verdict.verdict, action, ...(action === 'merge' ? { choices } : {}) }
    const [id] = await createAiProposals(
      db,
      runId,
      [
        {
          kind: 'duplicate',
          targetType: 'person',
          targetId: keep.id,
          payload,
          evidence: { score: pair.candidate.score, reasons: pair.candidate.reasons, decisiveFacts: verdict.decisiveFacts },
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
