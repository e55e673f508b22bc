import { createServer, type IncomingHttpHeaders, type Server } from 'node:http'
import type { AddressInfo } from 'node:net'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { aiHttp, aiKeyClear, aiKeySet, aiKeyStatus, type AiProviderName } from './backendCommands'

useBackend()

// A local AI server as a user might run one; it answers with what it received.
let server: Server
let endpoint = ''
const received: { url?: string; headers: IncomingHttpHeaders; body: string }[] = []

beforeAll(async () => {
  server = createServer((req, res) => {
    let body = ''
    req.on('data', (chunk) => (body += chunk))
    req.on('end', () => {
      received.push({ url: req.url, headers: req.headers, body })
      res.writeHead(req.url === '/v1/limited' ? 429 : 200, { 'Content-Type': 'application/json' })
      res.end(JSON.stringify({ echo: JSON.parse(body) }))
    })
  })
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
  endpoint = `http://127.0.0.1:${(server.address() as AddressInfo).port}`
})

afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())))

describe('AI requests through the back end', () => {
  it('reach a local server with the body, the version header and no key', async () => {
    const reply = await aiHttp({ provider: 'openai', endpoint, path: '/v1/responses', body: { input: 'Hallo é' } })
    expect(reply).toEqual({ status: 200, body: JSON.stringify({ echo: { input: 'Hallo é' } }) })
    const last = received.at(-1)!
    expect(last.url).toBe('/v1/responses')
    expect(last.headers['anthropic-version']).toBe('2023-06-01')
    expect(last.headers['content-type']).toBe('application/json')
    expect(last.headers.authorization).toBeUndefined()
  })

  it('hand back an error status as an answer', async () => {
    await expect(aiHttp({ endpoint, path: '/v1/limited', body: null })).resolves.toMatchObject({ status: 429 })
  })

  it('refuse another host before anything is sent', async () => {
    const before = received.length
    await expect(aiHttp({ endpoint: 'http://10.0.0.1', path: '/v1/messages', body: {} })).rejects.toMatchObject({
      kind: 'host_refused',
      message: 'host_refused: 10.0.0.1 is not api.anthropic.com or a loopback address',
    })
    await expect(aiHttp({ endpoint, path: '/v1/../admin', body: {} })).rejects.toMatchObject({ kind: 'host_refused' })
    expect(received.length).toBe(before)
  })

  it('refuse a bad key before the provider name is looked at', async () => {
    await expect(aiKeySet('Anthropic' as AiProviderName, 'has blank')).rejects.toThrow(/^invalid API key$/)
    await expect(aiKeySet('Anthropic' as AiProviderName, 'sk-1')).rejects.toThrow(/^unknown AI provider Anthropic$/)
  })
})

// Serve mode with test hooks keeps keys in memory, so the key commands can run here.
describe('AI keys through the back end', () => {
  it('are stored trimmed, reported present, and cleared', async () => {
    expect(await aiKeyStatus('google')).toEqual({ present: false })
    await aiKeySet('google', '  AIzaTEST  ')
    expect(await aiKeyStatus('google')).toEqual({ present: true })
    expect(await aiKeyStatus('openai')).toEqual({ present: false })
    await aiKeyClear('google')
    await aiKeyClear('google')
    expect(await aiKeyStatus('google')).toEqual({ present: false })
  })

  it('are never sent to a local server', async () => {
    await aiKeySet('openai', 'sk-proj-TEST')
    try {
      await aiHttp({ provider: 'openai', endpoint, path: '/v1/responses', body: {} })
      expect(JSON.stringify(received.at(-1)!.headers)).not.toContain('sk-proj-TEST')
    } finally {
      await aiKeyClear('openai')
    }
  })
})
