// The shared part of the features that ask one request per item and turn each answer
// into a proposal (duplicate verdicts, research judgements): the redacted requests, the
// plan's total, the budget check and the user's confirmation, and the run that works
// through the requests until done, cancelled, over its limit or stopped by an AI error.
// What was judged before a stop is kept.
import type { AiFeatureContext } from '../stores/ai'
import { parseJsonAnswer } from '../providers/parseJsonAnswer'
import { redactTexts, type AiPayloadMapping } from '../redaction'
import { AiError } from './AiError'
import { BulkBudget, checkAiBudget } from './budget'
import { aiCostEur, estimateAiCost, type AiCostEstimate } from './cost'
import type { AiJsonSchema, AiRequest } from './request'
import { finishAiRun, startAiRun } from './runs'
import { aiSpentThisMonth, recordAiUsage } from './usage'

export interface PlannedRequest {
  request: AiRequest
  estimate: AiCostEstimate
}

export interface RequestPlan {
  estimate: AiCostEstimate
  aboveLimit: boolean
}

/** A feature's request for every item: the same instructions, answer schema and answer length. */
export interface JudgeRequestForm {
  system: string
  schema: AiJsonSchema
  maxOutputTokens: number
}

/** An item with its redacted request and what turns the answer's pseudonyms back into names. */
export interface PlannedItem<Candidate> extends PlannedRequest {
  candidate: Candidate
  mapping: AiPayloadMapping
}

/** What a run asks the user to confirm: how many requests, what each sends, and their total. */
export interface JudgePlan extends RequestPlan {
  pairs: number
  payloads: string[]
}

/** Sums the requests' estimates and checks the month's budget; throws `budget` when it would be exceeded. */
async function planRequests(context: AiFeatureContext, planned: readonly PlannedRequest[]): Promise<RequestPlan> {
  const { db, settings, now } = context
  const estimate: AiCostEstimate = {
    model: settings.model,
    inputTokens: planned.reduce((sum, item) => sum + item.estimate.inputTokens, 0),
    outputTokens: planned.reduce((sum, item) => sum + item.estimate.outputTokens, 0),
    costEur: planned.reduce((sum, item) => sum + item.estimate.costEur, 0),
  }
  const budget = checkAiBudget(estimate.costEur, await aiSpentThisMonth(db, now), settings)
  if (!budget.ok) throw new AiError('budget', `monthly budget: €${budget.remainingEur.toFixed(2)} left`)
  return { estimate, aboveLimit: budget.needsConfirm }
}

/**
 * Redacts each candidate's text (each with pseudonyms of its own) into a request of the
 * feature's form, checks the plan against the budget and asks `confirm`. Gives the
 * planned items, or null when the user declined.
 */
export async function planJudgements<Candidate>(
  context: AiFeatureContext,
  candidates: readonly Candidate[],
  texts: readonly string[],
  form: JudgeRequestForm,
  confirm?: (plan: JudgePlan) => Promise<boolean>,
): Promise<PlannedItem<Candidate>[] | null> {
  const { db, settings, now } = context
  const model = settings.model
  const sealed = await redactTexts(db, texts, { now, mode: settings.redaction })
  const planned = candidates.map((candidate, index) => {
    const request: AiRequest = {
      system: form.system,
      payload: sealed[index].payload,
      schema: form.schema,
      maxOutputTokens: form.maxOutputTokens,
      temperature: 0,
      model,
    }
    return { candidate, request, mapping: sealed[index].mapping, estimate: estimateAiCost(request, model) }
  })
  const plan = await planRequests(context, planned)
  if (confirm && !(await confirm({ pairs: planned.length, payloads: planned.map((item) => item.request.payload.text), ...plan }))) return null
  return planned
}

export type JudgeStatus = 'done' | 'cancelled' | 'budget' | 'failed'

export interface JudgeOutcome {
  status: JudgeStatus
  runId: string
  reviewed: number
  failed: number
  proposalIds: string[]
  costEur: number
  /** The AI error code that stopped the run. */
  error?: string
}

export interface JudgeOptions {
  /** Cost limit of this run in euro; 0 is none. */
  limitEur?: number
  signal?: AbortSignal
  onProgress?: (done: number, total: number) => void
}

/**
 * Gets an answer per item and hands its JSON to `judge`, which stores the proposals and
 * gives their ids (one or several); `judge` throws `bad_response` for an answer it cannot use, which costs
 * that item only. Raises the last AI error when nothing at all was judged.
 */
export async function judgeRequests<Item extends PlannedRequest>(
  context: AiFeatureContext,
  feature: string,
  planned: readonly Item[],
  options: JudgeOptions,
  judge: (item: Item, answer: unknown, runId: string) => Promise<string | readonly string[]>,
): Promise<JudgeOutcome> {
  const { db, provider, settings, now } = context
  const model = settings.model
  const runId = await startAiRun(db, { feature, model, now })
  const outcome: JudgeOutcome = { status: 'done', runId, reviewed: 0, failed: 0, proposalIds: [], costEur: 0 }
  const runLimit = new BulkBudget(options.limitEur ?? 0)
  const totals = { inputTokens: 0, outputTokens: 0 }
  let remembered: AiError | null = null
  const progress = () => options.onProgress?.(outcome.reviewed + outcome.failed, planned.length)
  options.onProgress?.(0, planned.length)
  try {
    for (const item of planned) {
      if (options.signal?.aborted) {
        outcome.status = 'cancelled'
        break
      }
      if (!runLimit.fits(item.estimate.costEur)) {
        outcome.status = 'budget'
        break
      }
      try {
        const answer = await provider.complete(item.request)
        const { inputTokens, outputTokens } = answer.usage
        const cost = aiCostEur(model, inputTokens, outputTokens)
        const usage = { runId, feature, model, inputTokens, outputTokens, costEur: cost }
        await recordAiUsage(db, { ...usage, payload: item.request.payload, keepPayload: settings.keepPayloads, now })
        totals.inputTokens += inputTokens
        totals.outputTokens += outputTokens
        outcome.costEur += cost
        const json = answer.json ?? (answer.text === undefined ? undefined : parseJsonAnswer(answer.text))
        outcome.proposalIds.push(...[await judge(item, json, runId)].flat())
        outcome.reviewed++
        progress()
        runLimit.charge(cost)
      } catch (error) {
        if (!(error instanceof AiError)) throw error
        if (error.code === 'budget') {
          outcome.status = 'budget'
          break
        }
        remembered = error
        if (error.code === 'bad_response') {
          outcome.failed++
          progress()
          continue
        }
        outcome.status = 'failed'
        outcome.error = error.code
        break
      }
    }
  } catch (error) {
    // A fault outside the AI (the database, say) ends the run as failed before it is raised.
    await finishAiRun(db, runId, { status: 'failed', usage: totals, costEur: outcome.costEur, error: String(error instanceof Error ? error.message : error) }).catch(() => {})
    throw error
  }
  const runStatus = outcome.status === 'cancelled' || outcome.status === 'budget' ? 'cancelled' : outcome.status === 'failed' ? 'failed' : 'done'
  const errorText = outcome.status === 'done' ? remembered?.message : (outcome.error ?? outcome.status)
  await finishAiRun(db, runId, { status: runStatus, usage: totals, costEur: outcome.costEur, error: errorText })
  if (outcome.status === 'failed' && outcome.reviewed === 0 && remembered) throw remembered
  return outcome
}
