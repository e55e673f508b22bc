import { afterEach, describe, expect, it } from 'vitest'
import { setTransport, type Transport } from '@/shell/platform/channel'
import { aiHttp, aiKeyClear, aiKeySet, aiKeyStatus } from './backendCommands'

function recordingTransport(answer: unknown): Transport & { calls: [string, Record<string, unknown>][] } {
  const calls: [string, Record<string, unknown>][] = []
  return {
    calls,
    async call(command, args) {
      calls.push([command, args])
      return answer as never
    },
    assetUrl: (path) => path,
  }
}

afterEach(() => setTransport(null))

describe('the AI commands of the back end', () => {
  it('send each call under its command name with the arguments the back end reads', async () => {
    const transport = recordingTransport(null)
    setTransport(transport)
    await aiKeySet('openai', 'sk-1')
    await aiKeyClear('google')
    await aiKeyStatus('anthropic')
    await aiHttp({ provider: 'openai', path: '/v1/responses', body: { input: 'x' } })
    expect(transport.calls).toEqual([
      ['ai_key_set', { provider: 'openai', key: 'sk-1' }],
      ['ai_key_clear', { provider: 'google' }],
      ['ai_key_status', { provider: 'anthropic' }],
      ['ai_http', { request: { provider: 'openai', path: '/v1/responses', body: { input: 'x' } } }],
    ])
  })

  it('answer nothing for the key changes, whatever the channel returns', async () => {
    setTransport(recordingTransport(null))
    await expect(aiKeySet('openai', 'sk-1')).resolves.toBeUndefined()
    await expect(aiKeyClear('openai')).resolves.toBeUndefined()
  })
})
