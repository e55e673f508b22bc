// A sentence turned into a person query by the AI. The answer is checked as strictly as
// a query from anywhere outside: nothing reaches the query builder that it could not run.
import { AiError } from '../../core/AiError'
import { checkAiBudget } from '../../core/budget'
import { aiCostEur, estimateAiCost, type AiCostEstimate } from '../../core/cost'
import type { AiRequest } from '../../core/request'
import { failAiRunOnError, finishAiRun, startAiRun } from '../../core/runs'
import { aiSpentThisMonth, recordAiUsage } from '../../core/usage'
import { redactText } from '../../redaction/aiPayload'
import type { AiFeatureContext } from '../../stores/ai'
import type { PersonQuery, PersonQueryCondition } from '@/records/personQueries/personQuery'
import { validateQuery } from '@/records/personQueries/validateQuery'
import { fieldsNotForAi, maxSentenceLength, nlSearchSchema, nlSearchSystemPrompt, normalizeSentence } from './nlSearchRequest'

export const nlSearchFeature = 'nlSearch'

export interface NlSearchResult {
  status: 'done' | 'declined'
  ast: PersonQuery
  untranslated: string[]
  explanation: string
  costEur: number
}

export interface NlSearchConfirmation {
  payload: string
  system: string
  estimate: AiCostEstimate
  aboveLimit: boolean
}

export interface NlSearchOptions {
  sentence: string
  confirm?: (confirmation: NlSearchConfirmation) => Promise<boolean>
  signal?: AbortSignal
}

const declined = (): NlSearchResult => ({ status: 'declined', ast: { match: 'all', conditions: [] }, untranslated: [], explanation: '', costEur: 0 })

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)

/** The query, remarks and explanation of an answer, or the reason it cannot be used. */
export function readNlSearchAnswer(answer: unknown): Pick<NlSearchResult, 'ast' | 'untranslated' | 'explanation'> {
  if (!isObject(answer)) throw new AiError('bad_response', 'search answer is not an object')
  const check = validateQuery({ match: answer.match, conditions: answer.conditions })
  if (!check.ok) throw new AiError('bad_response', `invalid query: ${check.problems.join('; ')}`)
  if (check.ast.conditions.some((condition: PersonQueryCondition) => fieldsNotForAi.has(condition.field)))
    throw new AiError('bad_response', 'invalid query: field not allowed')
  const untranslated = Array.isArray(answer.untranslated)
    ? answer.untranslated.filter((part): part is string => typeof part === 'string' && part.trim() !== '')
    : []
  if (check.ast.conditions.length === 0 && untranslated.length === 0) throw new AiError('bad_response', 'search answer has no conditions and no remarks')
  const explanation = typeof answer.explanation === 'string' ? answer.explanation.trim() : ''
  return { ast: check.ast, untranslated, explanation }
}

export async function runNlSearch(context: AiFeatureContext, options: NlSearchOptions): Promise<NlSearchResult> {
  const { db, provider, settings, now } = context
  const sentence = normalizeSentence(options.sentence)
  if (sentence === '') throw new AiError('bad_request', 'empty sentence')
  if (sentence.length > maxSentenceLength) throw new AiError('bad_request', 'sentence too long')

  // Without a tree nobody is protected: the sentence goes out as typed, and the preview says so.
  const { payload } = await redactText(null, JSON.stringify({ sentence }))
  const model = settings.model
  const request: AiRequest = { system: nlSearchSystemPrompt, payload, schema: nlSearchSchema, maxOutputTokens: 600, temperature: 0, model }
  const estimate = estimateAiCost(request, model)
  const budget = checkAiBudget(estimate.costEur, await aiSpentThisMonth(db, now), settings)
  if (!budget.ok) throw new AiError('budget', `monthly budget: €${budget.remainingEur.toFixed(2)} left`)

  if (options.confirm && !(await options.confirm({ payload: payload.text, system: request.system, estimate, aboveLimit: budget.needsConfirm })))
    return declined()
  if (options.signal?.aborted) return declined()

  const runId = await startAiRun(db, { feature: nlSearchFeature, model, now })
  return failAiRunOnError(db, runId, async () => {
    const answer = await provider.complete(request)
    const usage = answer.usage
    const costEur = aiCostEur(model, usage.inputTokens, usage.outputTokens)
    await recordAiUsage(db, { runId, feature: nlSearchFeature, model, ...usage, costEur, payload, keepPayload: settings.keepPayloads })
    const read = readNlSearchAnswer(answer.json)
    await finishAiRun(db, runId, { status: 'done', usage, costEur })
    return { status: 'done', ...read, costEur }
  })
}
