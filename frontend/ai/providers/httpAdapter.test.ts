import { describe, expect, it } from 'vitest'
import { releaseImage, sealPayload } from '../redaction/sealedPayload'
import { aiErrorFromText } from '../core/AiError'
import type { AiRequest } from '../core/request'
import type { HttpProviderOptions, AiProviderAdapter } from './AiProviderAdapter'
import { anthropicProvider } from './anthropic'
import { googleProvider } from './google'
import { openaiProvider } from './openai'
import { failed, fakeTransport, ok, type ScriptedReply } from './testing/fakeTransport'

/** Each adapter with the smallest answer it reads as the text "OK". */
const adapters: [string, (options: HttpProviderOptions) => AiProviderAdapter, unknown][] = [
  ['anthropic', anthropicProvider, { content: [{ type: 'text', text: 'OK' }], stop_reason: 'end_turn' }],
  ['openai', openaiProvider, { status: 'completed', error: null, output: [{ type: 'message', content: [{ type: 'output_text', text: 'OK' }] }] }],
  ['google', googleProvider, { candidates: [{ content: { parts: [{ text: 'OK' }] }, finishReason: 'STOP' }] }],
]

const request = (extra: Partial<AiRequest> = {}): AiRequest => ({ system: '', payload: sealPayload('Reply with the single word OK.'), maxOutputTokens: 10, ...extra })

function setUp(make: (options: HttpProviderOptions) => AiProviderAdapter, ...replies: ScriptedReply[]) {
  const transport = fakeTransport(...replies)
  const sleeps: number[] = []
  const adapter = make({ transport, sleep: async (ms) => void sleeps.push(ms) })
  return { adapter, transport, sleeps }
}

describe.each(adapters)('the %s adapter', (_id, make, answer) => {
  it('sends a request again after 429 and 5xx replies, waiting 1 s then 2 s', async () => {
    const { adapter, transport, sleeps } = setUp(make, failed(429), failed(503), ok(answer))
    expect((await adapter.complete(request())).text).toBe('OK')
    expect(transport.sent).toHaveLength(3)
    expect(sleeps).toEqual([1000, 2000])
  })

  it('gives up after the third busy reply, keeping the status', async () => {
    const { adapter, transport } = setUp(make, failed(429), failed(429), failed(429), ok(answer))
    await expect(adapter.complete(request())).rejects.toMatchObject({ name: 'AiError', code: 'rate_limit', status: 429 })
    expect(transport.sent).toHaveLength(3)
  })

  it.each([
    [401, 'auth'],
    [403, 'auth'],
    [400, 'bad_request'],
  ])('does not send again after a %i reply', async (status, code) => {
    const { adapter, transport, sleeps } = setUp(make, failed(status), ok(answer))
    await expect(adapter.complete(request())).rejects.toMatchObject({ code, status })
    expect(transport.sent).toHaveLength(1)
    expect(sleeps).toEqual([])
  })

  it.each(['no_key: no API key stored', 'timeout: no answer within 60 s', 'host_refused: path /v1/x? is not allowed', 'keychain: locked', 'network: reset'])(
    'passes the transport failure %j on unchanged and untried again',
    async (text) => {
      const failure = aiErrorFromText(text)
      const { adapter, transport } = setUp(make, failure, ok(answer))
      await expect(adapter.complete(request())).rejects.toBe(failure)
      expect(transport.sent).toHaveLength(1)
    },
  )

  it('sends nothing when an image was not released', async () => {
    const released = releaseImage({ mediaType: 'image/png', data: 'iVBO', width: 10, height: 10 }, { confirmed: true })
    const { adapter, transport } = setUp(make, ok(answer))
    await expect(adapter.complete(request({ images: [released, { ...released }] }))).rejects.toThrow('AI image was not released after confirmation')
    expect(transport.sent).toEqual([])
  })

  it('hands the sealed payload to the transport beside the request', async () => {
    const { adapter, transport } = setUp(make, ok(answer))
    const req = request()
    await adapter.complete(req)
    expect(transport.sent[0].payload).toBe(req.payload)
    expect(JSON.stringify(transport.sent[0].request.body)).toContain('Reply with the single word OK.')
  })
})
