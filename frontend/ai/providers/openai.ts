// OpenAI's responses API. Reasoning models spend output tokens on thinking before
// they write, so they get room for that on top of the asked limit.
import { AiError } from '../core/AiError'
import { providerDefaults } from '../core/models'
import type { AiAnswer, AiRequest } from '../core/request'
import { asArray, asObject, countOf, cutOff, declined, parseAnswerBody, textOf } from './answerJson'
import type { AiProviderAdapter, HttpProviderOptions } from './AiProviderAdapter'
import { httpProvider, releasedImages } from './httpAdapter'
import { parseJsonAnswer } from './parseJsonAnswer'
import { httpStatusError } from './statusErrors'

/** The least output limit the API accepts. */
const minOutputTokens = 16
const reasoningRoomTokens = 1024

export function isOpenaiReasoningModel(model: string): boolean {
  return model.startsWith('gpt-5') || /^o\d/.test(model)
}

export function openaiRequestBody(request: AiRequest, model: string): Record<string, unknown> {
  const reasoning = isOpenaiReasoningModel(model)
  const content = [
    ...releasedImages(request).map((image) => ({ type: 'input_image', image_url: `data:${image.mediaType};base64,${image.data}` })),
    { type: 'input_text', text: request.payload.text },
  ]
  const body: Record<string, unknown> = {
    model,
    input: [{ role: 'user', content }],
    max_output_tokens: Math.max(request.maxOutputTokens, minOutputTokens) + (reasoning ? reasoningRoomTokens : 0),
    store: false,
  }
  if (reasoning) body.reasoning = { effort: 'low' }
  if (request.system) body.instructions = request.system
  if (request.schema) body.text = { format: { type: 'json_schema', name: 'answer', schema: request.schema, strict: false } }
  return body
}

export function readOpenaiAnswer(body: string, request: AiRequest, model: string): AiAnswer {
  const answer = parseAnswerBody(body)
  if (answer.status === 'incomplete') {
    throw asObject(answer.incomplete_details)?.reason === 'max_output_tokens' ? cutOff() : declined()
  }
  // A finished answer carries "error": null.
  if (answer.status === 'failed' || (answer.error !== undefined && answer.error !== null)) {
    throw new AiError('bad_response', textOf(asObject(answer.error)?.message) || 'the request failed')
  }
  const parts = asArray(answer.output)
    .map(asObject)
    .filter((item) => item?.type === 'message')
    .flatMap((item) => asArray(item?.content).map(asObject))
  if (parts.some((part) => part?.type === 'refusal')) throw declined()
  const text = parts.map((part) => (part?.type === 'output_text' ? (textOf(part.text) ?? '') : '')).join('')
  const usage = asObject(answer.usage)
  const base = {
    usage: { inputTokens: countOf(usage?.input_tokens), outputTokens: countOf(usage?.output_tokens) },
    model,
    stopReason: 'end_turn',
  }
  return request.schema ? { ...base, json: parseJsonAnswer(text) } : { ...base, text }
}

export function openaiProvider(options: HttpProviderOptions): AiProviderAdapter {
  return httpProvider(
    {
      id: 'openai',
      label: 'OpenAI (GPT)',
      defaultModel: providerDefaults.openai,
      fallbackInputTokens: 400_000,
      sendsProvider: true,
      path: () => '/v1/responses',
      body: openaiRequestBody,
      judge: httpStatusError,
      read: readOpenaiAnswer,
    },
    options,
  )
}
