import { describe, expect, it } from 'vitest'
import { releaseImage, sealPayload } from '../redaction/sealedPayload'
import type { AiRequest } from '../core/request'
import { googleModelPath, googleProvider, googleRequestBody, readGoogleAnswer } from './google'
import { fakeTransport, noWait, ok } from './testing/fakeTransport'

const schema = { type: 'object', properties: { text: { type: 'string' } } }
const page = releaseImage({ mediaType: 'image/webp', data: 'UklGRg', width: 1200, height: 900 }, { confirmed: true })

const request = (extra: Partial<AiRequest> = {}): AiRequest => ({
  system: 'Transcribe the record.',
  payload: sealPayload('Doopboek Ljouwert 1850'),
  maxOutputTokens: 400,
  ...extra,
})

/** An answer as generateContent gives it. */
const generated = (parts: unknown[], extra: Record<string, unknown> = {}, candidate: Record<string, unknown> = {}) => ({
  candidates: [{ content: { parts, role: 'model' }, finishReason: 'STOP', index: 0, ...candidate }],
  usageMetadata: { promptTokenCount: 1290, candidatesTokenCount: 210, totalTokenCount: 1800, thoughtsTokenCount: 300 },
  modelVersion: 'gemini-3.5-flash-lite',
  responseId: 'mAitaLmkHPPlz7IPvtfUqQ4',
  ...extra,
})

describe('googleModelPath', () => {
  it.each(['gemini-3.5-flash-lite', 'Gemini-3.1-Pro-Preview', '9model', 'a'])('puts %s into the path', (model) => {
    expect(googleModelPath(model)).toBe(`/v1beta/models/${model}:generateContent`)
  })

  it.each(['', 'models/gemini', 'gemini flash', '-gemini', '.gemini', 'gemini:streamGenerateContent', '../../v1/x', 'gemini?key=1', 'gémini'])(
    'refuses the model name %j',
    (model) => {
      expect(() => googleModelPath(model)).toThrow(expect.objectContaining({ code: 'bad_request', message: `bad model name ${model}` }))
    },
  )
})

describe('googleRequestBody', () => {
  it('sends inline images before the text, with room for thinking and the system instruction', () => {
    expect(googleRequestBody(request({ images: [page], temperature: 0.3 }))).toEqual({
      contents: [{ role: 'user', parts: [{ inlineData: { mimeType: 'image/webp', data: 'UklGRg' } }, { text: 'Doopboek Ljouwert 1850' }] }],
      generationConfig: { maxOutputTokens: 1424 },
      systemInstruction: { parts: [{ text: 'Transcribe the record.' }] },
    })
  })

  it('asks for JSON of the schema, and leaves out an empty system text', () => {
    const body = googleRequestBody(request({ schema, system: '' }))
    expect(body.generationConfig).toEqual({ maxOutputTokens: 1424, responseMimeType: 'application/json', responseJsonSchema: schema })
    expect(body).not.toHaveProperty('systemInstruction')
    expect(body).not.toHaveProperty('model')
  })

  it('refuses an image that the user did not release', () => {
    expect(() => googleRequestBody(request({ images: [{ ...page }] }))).toThrow('AI image was not released after confirmation')
  })
})

describe('readGoogleAnswer', () => {
  it('leaves thought parts out of the text but counts their tokens as output', () => {
    const body = JSON.stringify(generated([{ text: 'Let me read the page first.', thought: true }, { text: 'Gedoopt: ' }, { text: 'Sjoerd' }]))
    expect(readGoogleAnswer(body, request(), 'gemini-3.5-flash-lite')).toEqual({
      text: 'Gedoopt: Sjoerd',
      usage: { inputTokens: 1290, outputTokens: 510 },
      model: 'gemini-3.5-flash-lite',
      stopReason: 'end_turn',
    })
  })

  it('reads a structured answer from the text and a missing finish reason as finished', () => {
    const body = JSON.stringify(generated([{ text: '{"text":"Sjoerd"}' }], { usageMetadata: { promptTokenCount: 5 } }, { finishReason: undefined }))
    expect(readGoogleAnswer(body, request({ schema }), 'gemini-3.1-pro-preview')).toMatchObject({ json: { text: 'Sjoerd' }, usage: { inputTokens: 5, outputTokens: 0 } })
  })

  it.each([
    ['a body that is not JSON', '<html>', 'bad_response', 'answer is not JSON'],
    ['a blocked prompt', JSON.stringify({ promptFeedback: { blockReason: 'SAFETY', safetyRatings: [] }, usageMetadata: { promptTokenCount: 8 } }), 'bad_response', 'the model declined to answer'],
    ['an answer without candidates', JSON.stringify({ candidates: [], usageMetadata: {} }), 'bad_response', 'no answer in the response'],
    ['an answer cut off at the output limit', JSON.stringify(generated([{ text: 'Ged' }], {}, { finishReason: 'MAX_TOKENS' })), 'truncated', 'the answer was cut off'],
    ['an answer stopped for safety', JSON.stringify(generated([], {}, { finishReason: 'SAFETY' })), 'bad_response', 'the model declined to answer'],
    ['an answer stopped for recitation', JSON.stringify(generated([], {}, { finishReason: 'RECITATION' })), 'bad_response', 'the model declined to answer'],
  ])('refuses %s', (_case, body, code, message) => {
    expect(() => readGoogleAnswer(body, request(), 'gemini-3.5-flash-lite')).toThrow(expect.objectContaining({ code, message }))
  })
})

describe('googleProvider', () => {
  it('sends to the model path as provider google', async () => {
    const transport = fakeTransport(ok(generated([{ text: 'OK' }])))
    const adapter = googleProvider({ transport, ...noWait })
    expect([adapter.id, adapter.label]).toEqual(['google', 'Google (Gemini)'])
    expect(adapter.capabilities).toEqual({ vision: true, jsonSchema: true, maxInputTokens: 1_000_000 })
    expect((await adapter.complete(request())).text).toBe('OK')
    expect(transport.sent[0].request).toEqual({
      provider: 'google',
      path: '/v1beta/models/gemini-3.5-flash-lite:generateContent',
      body: expect.objectContaining({ generationConfig: { maxOutputTokens: 1424 } }),
    })
  })

  it('refuses a model name with a slash or a blank before sending anything', async () => {
    const transport = fakeTransport(ok(generated([{ text: 'OK' }])))
    const adapter = googleProvider({ transport, ...noWait })
    await expect(adapter.complete(request({ model: 'tunedModels/x' }))).rejects.toMatchObject({ code: 'bad_request' })
    await expect(adapter.complete(request({ model: 'gemini pro' }))).rejects.toMatchObject({ code: 'bad_request' })
    expect(transport.sent).toEqual([])
  })
})
