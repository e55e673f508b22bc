import { describe, expect, it } from 'vitest'
import { sealPayload } from '../redaction/sealedPayload'
import { AiError } from './AiError'
import { withAiRetries, type ReplyJudge } from './retries'
import type { AiHttpReply, AiHttpTransport } from './transport'

const judge: ReplyJudge = (status) =>
  status < 300 ? undefined : new AiError(status === 429 ? 'rate_limit' : status >= 500 ? 'server' : 'bad_request', `HTTP ${status}`, status)

/** A transport that answers the given replies in turn; an Error in the list is thrown. */
function scripted(replies: (number | Error)[]) {
  const sent: unknown[] = []
  const transport: AiHttpTransport = {
    async send(_payload, request) {
      sent.push(request)
      const next = replies.shift()
      if (next instanceof Error) throw next
      return { status: next ?? 599, body: `reply ${sent.length}` } satisfies AiHttpReply
    },
  }
  return { transport, sent }
}

function run(replies: (number | Error)[]) {
  const { transport, sent } = scripted(replies)
  const sleeps: number[] = []
  const result = withAiRetries(transport, sealPayload('hallo'), { path: '/v1/messages', body: {} }, judge, {
    sleep: async (ms) => void sleeps.push(ms),
  })
  return { result, sent, sleeps }
}

describe('withAiRetries', () => {
  it('gives the first usable reply after waiting 1 s, then 2 s', async () => {
    const { result, sent, sleeps } = run([429, 503, 200])
    await expect(result).resolves.toEqual({ status: 200, body: 'reply 3' })
    expect(sent).toHaveLength(3)
    expect(sleeps).toEqual([1000, 2000])
  })

  it('sends at most three times and then throws the last error', async () => {
    const { result, sent, sleeps } = run([429, 429, 429, 200])
    await expect(result).rejects.toMatchObject({ code: 'rate_limit', status: 429 })
    expect(sent).toHaveLength(3)
    expect(sleeps).toEqual([1000, 2000])
  })

  it.each([400, 401, 404])('throws a %i reply at once', async (status) => {
    const { result, sent, sleeps } = run([status, 200])
    await expect(result).rejects.toBeInstanceOf(AiError)
    expect(sent).toHaveLength(1)
    expect(sleeps).toEqual([])
  })

  it('never repeats a failure of the transport itself, also after a retried reply', async () => {
    const timeout = new AiError('timeout', 'timeout: no answer within 60 s')
    const { result, sent, sleeps } = run([500, timeout, 200])
    await expect(result).rejects.toBe(timeout)
    expect(sent).toHaveLength(2)
    expect(sleeps).toEqual([1000])
  })

  it('follows the retry count and backoff it is given', async () => {
    const { transport, sent } = scripted([500, 500, 500, 500])
    const sleeps: number[] = []
    const result = withAiRetries(transport, sealPayload('x'), { path: '/v1/messages', body: {} }, judge, {
      maxRetries: 3,
      backoffMs: 10,
      sleep: async (ms) => void sleeps.push(ms),
    })
    await expect(result).rejects.toMatchObject({ code: 'server' })
    expect(sent).toHaveLength(4)
    expect(sleeps).toEqual([10, 20, 40])
  })
})
