import { describe, expect, it } from 'vitest'
import { releaseImage, sealPayload } from '../redaction/sealedPayload'
import type { AiRequest } from '../core/request'
import { isOpenaiReasoningModel, openaiProvider, openaiRequestBody, readOpenaiAnswer } from './openai'
import { fakeTransport, noWait, ok } from './testing/fakeTransport'

const schema = { type: 'object', properties: { query: { type: 'string' } } }
const screenshot = releaseImage({ mediaType: 'image/png', data: 'iVBORw0KGgo', width: 640, height: 480 }, { confirmed: true })

const request = (extra: Partial<AiRequest> = {}): AiRequest => ({
  system: 'Answer briefly.',
  payload: sealPayload('Wie was de vader van Persoon A?'),
  maxOutputTokens: 400,
  ...extra,
})

/** A finished answer as the responses API gives it: a reasoning item, then the message. */
const response = (content: unknown[], extra: Record<string, unknown> = {}) => ({
  id: 'resp_67ccd2bed1ec8190b14f964abc0542670bb6a6b452d3795b',
  object: 'response',
  created_at: 1741476542,
  status: 'completed',
  error: null,
  incomplete_details: null,
  instructions: 'Answer briefly.',
  max_output_tokens: 1424,
  model: 'gpt-5.4-mini-2026-03-05',
  output: [
    { id: 'rs_67ccd2bf', type: 'reasoning', summary: [] },
    { id: 'msg_67ccd2bf', type: 'message', status: 'completed', role: 'assistant', content },
  ],
  usage: {
    input_tokens: 36,
    input_tokens_details: { cached_tokens: 0 },
    output_tokens: 87,
    output_tokens_details: { reasoning_tokens: 64 },
    total_tokens: 123,
  },
  ...extra,
})
const outputText = (text: string) => ({ type: 'output_text', text, annotations: [] })

describe('isOpenaiReasoningModel', () => {
  it.each([
    ['gpt-5.4-mini', true],
    ['gpt-5', true],
    ['o3', true],
    ['o4-mini', true],
    ['gpt-4.1', false],
    ['omni', false],
    ['chatgpt-5', false],
  ])('%s: %s', (model, reasoning) => {
    expect(isOpenaiReasoningModel(model)).toBe(reasoning)
  })
})

describe('openaiRequestBody', () => {
  it('sends images as data addresses before the text, unstored, with room for reasoning', () => {
    expect(openaiRequestBody(request({ images: [screenshot], temperature: 0.3 }), 'gpt-5.4-mini')).toEqual({
      model: 'gpt-5.4-mini',
      input: [
        {
          role: 'user',
          content: [
            { type: 'input_image', image_url: 'data:image/png;base64,iVBORw0KGgo' },
            { type: 'input_text', text: 'Wie was de vader van Persoon A?' },
          ],
        },
      ],
      max_output_tokens: 1424,
      store: false,
      reasoning: { effort: 'low' },
      instructions: 'Answer briefly.',
    })
  })

  it('raises a small limit to 16, adding 1,024 only for a reasoning model', () => {
    expect(openaiRequestBody(request({ maxOutputTokens: 10 }), 'gpt-5.4-mini')).toMatchObject({ max_output_tokens: 1040, reasoning: { effort: 'low' } })
    const plain = openaiRequestBody(request({ maxOutputTokens: 10, system: '' }), 'gpt-4.1')
    expect(plain.max_output_tokens).toBe(16)
    expect(plain).not.toHaveProperty('reasoning')
    expect(plain).not.toHaveProperty('instructions')
  })

  it('asks for JSON of the schema, not strictly', () => {
    expect(openaiRequestBody(request({ schema }), 'gpt-5.4').text).toEqual({ format: { type: 'json_schema', name: 'answer', schema, strict: false } })
  })

  it('refuses an image that the user did not release', () => {
    expect(() => openaiRequestBody(request({ images: [{ ...screenshot }] }), 'gpt-5.4')).toThrow('AI image was not released after confirmation')
  })
})

describe('readOpenaiAnswer', () => {
  it('joins the output texts of the messages and reports usage under the sent model', () => {
    const body = JSON.stringify(response([outputText('Zijn vader was '), outputText('Persoon B.')]))
    expect(readOpenaiAnswer(body, request(), 'gpt-5.4-mini')).toEqual({
      text: 'Zijn vader was Persoon B.',
      usage: { inputTokens: 36, outputTokens: 87 },
      model: 'gpt-5.4-mini',
      stopReason: 'end_turn',
    })
  })

  it('reads a structured answer leniently from the text', () => {
    const body = JSON.stringify(response([outputText('```json\n{"query":"born:1850"}\n```')]))
    expect(readOpenaiAnswer(body, request({ schema }), 'gpt-5.4').json).toEqual({ query: 'born:1850' })
  })

  it.each([
    ['a body that is not JSON', 'Bad gateway', 'bad_response', 'answer is not JSON'],
    ['an answer cut off at the output limit', JSON.stringify(response([], { status: 'incomplete', incomplete_details: { reason: 'max_output_tokens' } })), 'truncated', 'the answer was cut off'],
    ['an answer stopped by the content filter', JSON.stringify(response([], { status: 'incomplete', incomplete_details: { reason: 'content_filter' } })), 'bad_response', 'the model declined to answer'],
    ['a failed answer with its error', JSON.stringify(response([], { status: 'failed', error: { code: 'server_error', message: 'The server had an error' } })), 'bad_response', 'The server had an error'],
    ['a failed answer without an error', JSON.stringify(response([], { status: 'failed' })), 'bad_response', 'the request failed'],
    ['a refusal', JSON.stringify(response([{ type: 'refusal', refusal: "I'm sorry, I can't help with that." }])), 'bad_response', 'the model declined to answer'],
  ])('refuses %s', (_case, body, code, message) => {
    expect(() => readOpenaiAnswer(body, request(), 'gpt-5.4')).toThrow(expect.objectContaining({ code, message }))
  })

  it('refuses a structured answer whose text holds no JSON', () => {
    const body = JSON.stringify(response([outputText('Sorry, no idea.')]))
    expect(() => readOpenaiAnswer(body, request({ schema }), 'gpt-5.4')).toThrow(expect.objectContaining({ code: 'bad_response' }))
  })
})

describe('openaiProvider', () => {
  it('sends to /v1/responses as provider openai with its default model', async () => {
    const transport = fakeTransport(ok(response([outputText('OK')])))
    const adapter = openaiProvider({ transport, ...noWait })
    expect([adapter.id, adapter.label]).toEqual(['openai', 'OpenAI (GPT)'])
    expect(adapter.capabilities).toEqual({ vision: true, jsonSchema: true, maxInputTokens: 400_000 })
    expect((await adapter.complete(request())).text).toBe('OK')
    expect(transport.sent[0].request).toEqual({ provider: 'openai', path: '/v1/responses', body: expect.objectContaining({ model: 'gpt-5.4-mini' }) })
  })

  it('judges capabilities by its own model, the provider size for one outside the catalogue', () => {
    expect(openaiProvider({ transport: fakeTransport(), model: 'gpt-9-experimental' }).capabilities).toEqual({ vision: true, jsonSchema: true, maxInputTokens: 400_000 })
  })
})
