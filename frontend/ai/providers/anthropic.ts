// Anthropic's messages API. A structured answer is asked for as the one call of a
// tool whose input schema is the answer's schema.
import { AiError } from '../core/AiError'
import { defaultModel } from '../core/models'
import type { AiAnswer, AiRequest } from '../core/request'
import { asArray, asObject, countOf, cutOff, declined, parseAnswerBody, textOf } from './answerJson'
import type { AiProviderAdapter, HttpProviderOptions } from './AiProviderAdapter'
import { httpProvider, releasedImages } from './httpAdapter'
import { httpStatusError } from './statusErrors'

const answerTool = 'answer'
const toolInstruction = `Give your answer only by calling the tool "${answerTool}" once; do not answer in text.`

export function anthropicRequestBody(request: AiRequest, model: string): Record<string, unknown> {
  const content = [
    ...releasedImages(request).map((image) => ({
      type: 'image',
      source: { type: 'base64', media_type: image.mediaType, data: image.data },
    })),
    { type: 'text', text: request.payload.text },
  ]
  const body: Record<string, unknown> = { model, max_tokens: request.maxOutputTokens, messages: [{ role: 'user', content }] }
  if (!request.schema) {
    if (request.system) body.system = request.system
    return body
  }
  body.system = request.system ? `${request.system}\n\n${toolInstruction}` : toolInstruction
  body.tools = [{ name: answerTool, description: 'Give the answer in this structure.', input_schema: request.schema }]
  body.tool_choice = { type: 'auto' }
  return body
}

export function readAnthropicAnswer(body: string, request: AiRequest, model: string): AiAnswer {
  const answer = parseAnswerBody(body)
  const usage = asObject(answer.usage)
  const stopReason = textOf(answer.stop_reason) ?? 'unknown'
  if (stopReason === 'max_tokens') throw cutOff()
  if (stopReason === 'refusal') throw declined()
  const base = {
    usage: { inputTokens: countOf(usage?.input_tokens), outputTokens: countOf(usage?.output_tokens) },
    model: textOf(answer.model) ?? model,
    stopReason,
  }
  const blocks = asArray(answer.content).map(asObject)
  if (request.schema) {
    const call = blocks.find((block) => block?.type === 'tool_use' && block.name === answerTool)
    if (!call) throw new AiError('bad_response', 'no structured answer in the response')
    return { ...base, json: call.input }
  }
  const text = blocks.map((block) => (block?.type === 'text' ? (textOf(block.text) ?? '') : '')).join('')
  return { ...base, text }
}

export function anthropicProvider(options: HttpProviderOptions): AiProviderAdapter {
  return httpProvider(
    {
      id: 'anthropic',
      label: 'Anthropic (Claude)',
      defaultModel,
      fallbackInputTokens: 200_000,
      sendsProvider: false,
      path: () => '/v1/messages',
      body: anthropicRequestBody,
      judge: httpStatusError,
      read: readAnthropicAnswer,
    },
    options,
  )
}
