// Google's generateContent API. The model goes into the path, so its id is checked
// before it can change where the request goes.
import { AiError } from '../core/AiError'
import { providerDefaults } from '../core/models'
import type { AiAnswer, AiRequest } from '../core/request'
import { asArray, asObject, countOf, cutOff, declined, parseAnswerBody, textOf } from './answerJson'
import type { AiProviderAdapter, HttpProviderOptions } from './AiProviderAdapter'
import { httpProvider, releasedImages } from './httpAdapter'
import { parseJsonAnswer } from './parseJsonAnswer'
import { googleStatusError } from './statusErrors'

/** Google counts thinking inside the output limit; this leaves room for it. */
const thinkingRoomTokens = 1024
const modelName = /^[a-z0-9][a-z0-9.-]*$/i

export function googleModelPath(model: string): string {
  if (!modelName.test(model)) throw new AiError('bad_request', `bad model name ${model}`)
  return `/v1beta/models/${model}:generateContent`
}

export function googleRequestBody(request: AiRequest): Record<string, unknown> {
  const parts = [
    ...releasedImages(request).map((image) => ({ inlineData: { mimeType: image.mediaType, data: image.data } })),
    { text: request.payload.text },
  ]
  const generationConfig: Record<string, unknown> = { maxOutputTokens: request.maxOutputTokens + thinkingRoomTokens }
  if (request.schema) {
    generationConfig.responseMimeType = 'application/json'
    generationConfig.responseJsonSchema = request.schema
  }
  const body: Record<string, unknown> = { contents: [{ role: 'user', parts }], generationConfig }
  if (request.system) body.systemInstruction = { parts: [{ text: request.system }] }
  return body
}

export function readGoogleAnswer(body: string, request: AiRequest, model: string): AiAnswer {
  const answer = parseAnswerBody(body)
  if (asObject(answer.promptFeedback)?.blockReason != null) throw declined()
  const candidate = asObject(asArray(answer.candidates)[0])
  if (!candidate) throw new AiError('bad_response', 'no answer in the response')
  const finishReason = textOf(candidate.finishReason) ?? 'STOP'
  if (finishReason === 'MAX_TOKENS') throw cutOff()
  if (finishReason !== 'STOP') throw declined()
  const text = asArray(asObject(candidate.content)?.parts)
    .map(asObject)
    .map((part) => (part && part.thought !== true ? (textOf(part.text) ?? '') : ''))
    .join('')
  const usage = asObject(answer.usageMetadata)
  const base = {
    usage: {
      inputTokens: countOf(usage?.promptTokenCount),
      outputTokens: countOf(usage?.candidatesTokenCount) + countOf(usage?.thoughtsTokenCount),
    },
    model,
    stopReason: 'end_turn',
  }
  return request.schema ? { ...base, json: parseJsonAnswer(text) } : { ...base, text }
}

export function googleProvider(options: HttpProviderOptions): AiProviderAdapter {
  return httpProvider(
    {
      id: 'google',
      label: 'Google (Gemini)',
      defaultModel: providerDefaults.google,
      fallbackInputTokens: 1_000_000,
      sendsProvider: true,
      path: googleModelPath,
      body: googleRequestBody,
      judge: googleStatusError,
      read: readGoogleAnswer,
    },
    options,
  )
}
