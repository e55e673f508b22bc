// An AI judges candidate pairs of the duplicate finder; each verdict becomes a
// proposal as soon as it arrives, so a stopped review keeps what it judged.
import { findDuplicates } from '@/search/duplicates/findDuplicates'
import { pairKey, type DuplicateCandidate } from '@/search/duplicates/scorePair'
import { AiError } from '../core/AiError'
import { BulkBudget, checkAiBudget } from '../core/budget'
import { aiCostEur, estimateAiCost, type AiCostEstimate } from '../core/cost'
import type { AiRequest } from '../core/request'
import { finishAiRun, startAiRun } from '../core/runs'
import { aiSpentThisMonth, recordAiUsage } from '../core/usage'
import { parseJsonAnswer } from '../providers/parseJsonAnswer'
import { createAiProposals, listAiProposals } from '../proposals/proposalRows'
import { protectedPersonIds, redactTexts, restorePseudonyms, type AiPayloadMapping } from '../redaction'
import type { AiFeatureContext } from '../stores/ai'
import { keptAndChoices, normalizeDuplicatePayload, actionOfVerdict, type DuplicatePayload } from './duplicatePayload'
import { loadVerdictPersons } from './queries/verdictRecords'
import { checkVerdictAnswer, verdictMaxOutputTokens, verdictPayloadText, verdictSchema, verdictSystemPrompt } from './verdictRequest'

export const duplicatesFeature = 'duplicates'

export interface DuplicatePair {
  a: string
  b: string
}

export interface DuplicatePlan {
  pairs: number
  payloads: string[]
  estimate: AiCostEstimate
  aboveLimit: boolean
}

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

interface PlannedPair {
  candidate: DuplicateCandidate
  request: AiRequest
  mapping: AiPayloadMapping
  estimate: AiCostEstimate
}

export async function reviewDuplicatePairs(context: AiFeatureContext, options: ReviewOptions = {}): Promise<ReviewResult> {
  const { db, provider, settings, now } = context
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

  const model = settings.model
  const persons = await loadVerdictPersons(db, selected.flatMap((pair) => [pair.a, pair.b]), protectedIds)
  const texts = selected.map((pair) => verdictPayloadText(persons.get(pair.a)?.record ?? {}, persons.get(pair.b)?.record ?? {}))
  const sealed = await redactTexts(db, texts, { now, mode: settings.redaction })
  const planned: PlannedPair[] = selected.map((candidate, index) => {
    const request: AiRequest = {
      system: verdictSystemPrompt,
      payload: sealed[index].payload,
      schema: verdictSchema,
      maxOutputTokens: verdictMaxOutputTokens,
      temperature: 0,
      model,
    }
    return { candidate, request, mapping: sealed[index].mapping, estimate: estimateAiCost(request, model) }
  })
  const estimate: AiCostEstimate = {
    model,
    inputTokens: planned.reduce((sum, pair) => sum + pair.estimate.inputTokens, 0),
    outputTokens: planned.reduce((sum, pair) => sum + pair.estimate.outputTokens, 0),
    costEur: planned.reduce((sum, pair) => sum + pair.estimate.costEur, 0),
  }
  const budget = checkAiBudget(estimate.costEur, await aiSpentThisMonth(db, now), settings)
  if (!budget.ok) throw new AiError('budget', `monthly budget: €${budget.remainingEur.toFixed(2)} left`)
  if (options.confirm) {
    const plan = { pairs: planned.length, payloads: planned.map((pair) => pair.request.payload.text), estimate, aboveLimit: budget.needsConfirm }
    if (!(await options.confirm(plan))) return { ...result, status: 'declined' }
  }

  const runId = await startAiRun(db, { feature: duplicatesFeature, model, now })
  result.runId = runId
  const runLimit = new BulkBudget(limitEur)
  const totals = { inputTokens: 0, outputTokens: 0 }
  let remembered: AiError | null = null
  const progress = () => options.onProgress?.(result.reviewed + result.failed, planned.length)
  options.onProgress?.(0, planned.length)
  try {
    for (const pair of planned) {
      if (signal?.aborted) {
        result.status = 'cancelled'
        break
      }
      if (!runLimit.fits(pair.estimate.costEur)) {
        result.status = 'budget'
        break
      }
      try {
        const answer = await provider.complete(pair.request)
        const { inputTokens, outputTokens } = answer.usage
        const cost = aiCostEur(model, inputTokens, outputTokens)
        const usage = { runId, feature: duplicatesFeature, model, inputTokens, outputTokens, costEur: cost }
        await recordAiUsage(db, { ...usage, payload: pair.request.payload, keepPayload: settings.keepPayloads, now })
        totals.inputTokens += inputTokens
        totals.outputTokens += outputTokens
        result.costEur += cost
        const verdict = restorePseudonyms(checkVerdictAnswer(answer.json ?? (answer.text === undefined ? undefined : parseJsonAnswer(answer.text))), pair.mapping)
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
        result.proposalIds.push(id)
        result.reviewed++
        progress()
        runLimit.charge(cost)
      } catch (error) {
        if (!(error instanceof AiError)) throw error
        if (error.code === 'budget') {
          result.status = 'budget'
          break
        }
        remembered = error
        if (error.code === 'bad_response') {
          result.failed++
          progress()
          continue
        }
        result.status = 'failed'
        result.error = error.code
        break
      }
    }
  } catch (error) {
    // A fault outside the AI (the database, say) ends the run as failed before it is raised.
    await finishAiRun(db, runId, { status: 'failed', usage: totals, costEur: result.costEur, error: String(error instanceof Error ? error.message : error) }).catch(() => {})
    throw error
  }
  const runStatus = result.status === 'cancelled' || result.status === 'budget' ? 'cancelled' : result.status === 'failed' ? 'failed' : 'done'
  const errorText = result.status === 'done' ? remembered?.message : (result.error ?? result.status)
  await finishAiRun(db, runId, { status: runStatus, usage: totals, costEur: result.costEur, error: errorText })
  if (result.status === 'failed' && result.reviewed === 0 && remembered) throw remembered
  return result
}
