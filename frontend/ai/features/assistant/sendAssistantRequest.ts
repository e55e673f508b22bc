// One request of the help assistant, the help step or the tree step: checked against
// the provider and the budget, shown to the user when the preview rule says so, and
// recorded as a run of its own.
import { AiError } from '../../core/AiError'
import { checkAiBudget } from '../../core/budget'
import { aiCostEur, estimateAiCost, type AiCostEstimate } from '../../core/cost'
import type { AiRequest } from '../../core/request'
import { finishAiRun, startAiRun } from '../../core/runs'
import { aiSpentThisMonth, recordAiUsage } from '../../core/usage'
import { releaseImage, type AiImage, type SealedPayload } from '../../redaction/sealedPayload'
import type { AiFeatureContext } from '../../stores/ai'
import type { AssistantStep } from '../../stores/preview'

export const assistantFeature = 'assistant'

export interface AssistantRequestConfirmation {
  step: AssistantStep
  images: readonly AiImage[]
  /** The tree step only. */
  persons?: number
  matches?: number
  payload: string
  system: string
  estimate: AiCostEstimate
  aboveLimit: boolean
}

export interface AssistantRequest {
  step: AssistantStep
  system: string
  payload: SealedPayload
  schema: AiRequest['schema']
  images: readonly AiImage[]
  persons?: number
  matches?: number
}

export interface AssistantSendOptions {
  confirm?: (confirmation: AssistantRequestConfirmation) => Promise<boolean>
  signal?: AbortSignal
}

export interface SentAssistantRequest<T> {
  value: T
  costEur: number
}

/** Null when the user declined or the ask was cancelled; `check` turns the answer into what the caller needs. */
export async function sendAssistantRequest<T>(
  context: AiFeatureContext,
  asked: AssistantRequest,
  options: AssistantSendOptions,
  check: (answer: unknown) => T,
): Promise<SentAssistantRequest<T> | null> {
  const { db, provider, settings, now } = context
  if (asked.images.length > 0 && !provider.capabilities.vision) throw new AiError('bad_request', 'this model cannot read images')
  const model = settings.model
  const base = { system: asked.system, payload: asked.payload, schema: asked.schema, maxOutputTokens: 800, temperature: 0, model }
  const estimate = estimateAiCost({ ...base, images: asked.images }, model)
  const budget = checkAiBudget(estimate.costEur, await aiSpentThisMonth(db, now), settings)
  if (!budget.ok) throw new AiError('budget', `monthly budget: €${budget.remainingEur.toFixed(2)} left`)

  const { step, images, persons, matches } = asked
  if (!options.confirm && images.length > 0) throw new AiError('bad_request', 'a screenshot is only sent after the user saw it')
  const confirmation = { step, images, persons, matches, payload: asked.payload.text, system: asked.system, estimate, aboveLimit: budget.needsConfirm }
  if (options.confirm && !(await options.confirm(confirmation))) return null
  if (options.signal?.aborted) return null

  const request: AiRequest = { ...base, ...(images.length > 0 ? { images: images.map((image) => releaseImage(image, { confirmed: true })) } : {}) }
  const runId = await startAiRun(db, { feature: assistantFeature, model, now })
  let answer
  try {
    answer = await provider.complete(request)
  } catch (failure) {
    await finishAiRun(db, runId, { status: 'failed', error: failure instanceof AiError ? failure.code : 'error' })
    throw failure
  }
  const usage = answer.usage
  const costEur = aiCostEur(model, usage.inputTokens, usage.outputTokens)
  await recordAiUsage(db, { runId, feature: assistantFeature, model, ...usage, costEur, payload: asked.payload, keepPayload: settings.keepPayloads })
  try {
    const value = check(answer.json)
    await finishAiRun(db, runId, { status: 'done', usage, costEur })
    return { value, costEur }
  } catch (failure) {
    await finishAiRun(db, runId, { status: 'failed', error: 'bad_response' })
    throw failure
  }
}
