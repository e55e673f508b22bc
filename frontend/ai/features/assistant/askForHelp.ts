// The assistant's first step: the question (protected names under pseudonyms) with the
// conversation so far, answered from the help text, or with a person query when the
// question is about the user's own tree.
import { AiError } from '../../core/AiError'
import { redactText } from '../../redaction/aiPayload'
import type { AiPayloadMapping } from '../../redaction/payloadMapping'
import { restorePseudonyms } from '../../redaction/restorePseudonyms'
import type { AiImage } from '../../redaction/sealedPayload'
import type { AiFeatureContext } from '../../stores/ai'
import type { PersonQuery } from '@/records/personQueries/personQuery'
import { validateQuery } from '@/records/personQueries/validateQuery'
import { fieldsNotForAi } from '../nlSearch/nlSearchRequest'
import { helpSchema, helpSystemPrompt, maxQuestionLength, normalizeQuestion, type AssistantAction, type HistoryPair } from './assistantRequest'
import { sendAssistantRequest, type AssistantSendOptions } from './sendAssistantRequest'

export interface HelpQuestion extends AssistantSendOptions {
  question: string
  history: readonly HistoryPair[]
  /** The help text. */
  corpus: string
  actions: readonly AssistantAction[]
  image?: AiImage
}

export interface HelpAnswer {
  /** Names restored. */
  answer: string
  actions: string[]
  treeQuery: PersonQuery | null
  /** The question's pseudonyms, which a tree step must keep apart from its own. */
  mapping: AiPayloadMapping
  costEur: number
}

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value)

/** The answer text and the distinct known action ids of an answer, or why it cannot be used. */
export function readAnswerCore(value: unknown, actions: readonly AssistantAction[]): { answer: string; actions: string[] } {
  if (!isObject(value)) throw new AiError('bad_response', 'assistant answer is not an object')
  const answer = typeof value.answer === 'string' ? value.answer.trim() : ''
  if (answer === '') throw new AiError('bad_response', 'assistant answer is empty')
  const known = new Set(actions.map((action) => action.id))
  const named = Array.isArray(value.actions) ? value.actions.filter((id): id is string => typeof id === 'string' && known.has(id)) : []
  return { answer, actions: [...new Set(named)] }
}

export function readHelpAnswer(value: unknown, actions: readonly AssistantAction[]): { answer: string; actions: string[]; treeQuery: PersonQuery | null } {
  const core = readAnswerCore(value, actions)
  const raw = (value as Record<string, unknown>).treeQuery
  if (raw === undefined || raw === null) return { ...core, treeQuery: null }
  const check = validateQuery(raw)
  if (!check.ok) throw new AiError('bad_response', `invalid query: ${check.problems.join('; ')}`)
  if (check.ast.conditions.some((condition) => fieldsNotForAi.has(condition.field))) throw new AiError('bad_response', 'invalid query: field not allowed')
  return { ...core, treeQuery: check.ast }
}

/** Null when the user declined. */
export async function askForHelp(context: AiFeatureContext, asked: HelpQuestion): Promise<HelpAnswer | null> {
  const question = normalizeQuestion(asked.question)
  if (question === '') throw new AiError('bad_request', 'empty question')
  if (question.length > maxQuestionLength) throw new AiError('bad_request', 'question too long')

  const { payload, mapping } = await redactText(context.db, JSON.stringify({ question, history: asked.history }), { now: context.now, mode: context.settings.redaction })
  const request = {
    step: 'help',
    system: helpSystemPrompt(asked.actions, asked.corpus),
    payload,
    schema: helpSchema(asked.actions),
    images: asked.image ? [asked.image] : [],
  }
  const sent = await sendAssistantRequest(context, request, asked, (value) => readHelpAnswer(value, asked.actions))
  if (!sent) return null
  return { ...sent.value, answer: restorePseudonyms(sent.value.answer, mapping), mapping, costEur: sent.costEur }
}
