// One life story: the register of a deceased person, sealed and confirmed, sent once;
// the checked answer becomes the story text of an open `story` proposal.
import { AiError } from '../core/AiError'
import { checkAiBudget } from '../core/budget'
import { aiCostEur, estimateAiCost, type AiCostEstimate } from '../core/cost'
import type { AiRequest } from '../core/request'
import { failAiRunOnError, finishAiRun, startAiRun } from '../core/runs'
import { aiSpentThisMonth, recordAiUsage } from '../core/usage'
import { parseJsonAnswer } from '../providers/parseJsonAnswer'
import { createAiProposals } from '../proposals/proposalRows'
import { protectedPersonIds, redactText } from '../redaction'
import type { AiFeatureContext } from '../stores/ai'
import { checkStoryAnswer, type CheckedStory } from './checkStory'
import { buildStoryRegister, storyRefusal, type RegisterRef, type StoryRefusal, type StoryRegister } from './storyRegister'
import { storyMaxOutputTokens, storyOptionsOf, storySchema, storySystemPrompt, storyTemperature, type StoryOptions } from './storyRequest'
import { writeStoryText } from './storyText'

export const storyFeature = 'story'

export interface StoryConfirmation {
  payload: string
  estimate: AiCostEstimate
  aboveLimit: boolean
}

export interface WriteStoryOptions {
  personId: string
  options?: Partial<StoryOptions>
  confirm?: (confirmation: StoryConfirmation) => Promise<boolean>
  signal?: AbortSignal
}

export type StoryResult =
  | { status: 'refused'; refusal: StoryRefusal; costEur: 0 }
  | { status: 'declined' }
  | { status: 'done'; proposalId: string; story: CheckedStory; text: string; costEur: number }

export interface StoryPayload {
  personId: string
  text: string
  options: StoryOptions
}

export interface StoryEvidence {
  refs: RegisterRef[]
  sentences: CheckedStory['sentences']
  unknown: CheckedStory['unknown']
  flagged: number
}

interface StoryRequest {
  request: AiRequest
  /** The register as sent, pseudonyms included: what the answer is checked against. */
  register: StoryRegister
  refs: RegisterRef[]
}

async function buildStoryRequest(context: AiFeatureContext, personId: string, options: StoryOptions): Promise<StoryRequest> {
  const { db, settings, now } = context
  const refusal = await storyRefusal(db, personId, now)
  if (refusal) throw new AiError('bad_request', `no story for this person (${refusal})`)
  const protectedIds = await protectedPersonIds(db, { now })
  const built = await buildStoryRegister(db, personId, { language: options.language, history: options.history, mode: settings.redaction, protectedIds })
  if (!built) throw new AiError('bad_request', 'no story for this person (missing)')
  const { payload } = await redactText(db, JSON.stringify(built.register), { now, mode: settings.redaction })
  let register = built.register
  try {
    register = JSON.parse(payload.text) as StoryRegister
  } catch {
    // A redaction that broke the JSON leaves the register as built; it names no protected person.
  }
  const request: AiRequest = {
    system: storySystemPrompt(options),
    payload,
    schema: storySchema,
    maxOutputTokens: storyMaxOutputTokens(options),
    temperature: storyTemperature,
    model: settings.model,
  }
  return { request, register, refs: built.refs }
}

export async function writeLifeStory(context: AiFeatureContext, run: WriteStoryOptions): Promise<StoryResult> {
  const { db, provider, settings, now } = context
  const options = storyOptionsOf(run.options)
  const refusal = await storyRefusal(db, run.personId, now)
  if (refusal) return { status: 'refused', refusal, costEur: 0 }

  const { request, register, refs } = await buildStoryRequest(context, run.personId, options)
  const model = settings.model
  const estimate = estimateAiCost(request, model)
  const budget = checkAiBudget(estimate.costEur, await aiSpentThisMonth(db, now), settings)
  if (!budget.ok) throw new AiError('budget', `monthly budget: €${budget.remainingEur.toFixed(2)} left`)
  if (run.confirm && !(await run.confirm({ payload: request.payload.text, estimate, aboveLimit: budget.needsConfirm }))) return { status: 'declined' }
  if (run.signal?.aborted) return { status: 'declined' }

  const runId = await startAiRun(db, { feature: storyFeature, model, now })
  return failAiRunOnError(db, runId, async () => {
    const answer = await provider.complete(request)
    const usage = answer.usage
    const costEur = aiCostEur(model, usage.inputTokens, usage.outputTokens)
    await recordAiUsage(db, { runId, feature: storyFeature, model, ...usage, costEur, payload: request.payload, keepPayload: settings.keepPayloads, now })
    const story = checkStoryAnswer(answer.json ?? (answer.text === undefined ? undefined : parseJsonAnswer(answer.text)), register)
    const text = writeStoryText(story, register, { model: answer.model || model, date: now })
    const supported = story.sentences.filter((sentence) => sentence.issues.length === 0).length
    const payload: StoryPayload = { personId: run.personId, text, options }
    const evidence: StoryEvidence = { refs, sentences: story.sentences, unknown: story.unknown, flagged: story.flagged }
    const [proposalId] = await createAiProposals(
      db,
      runId,
      [{ kind: 'story', targetType: 'person', targetId: run.personId, payload, evidence, confidence: supported / story.sentences.length }],
      now,
    )
    await finishAiRun(db, runId, { status: 'done', usage, costEur })
    return { status: 'done', proposalId, story, text, costEur }
  })
}
