// A stand-in for the back end's `ai_http` command in adapter tests: it records what
// would be sent and answers scripted replies in turn.
import type { SealedPayload } from '../../redaction/sealedPayload'
import type { AiHttpReply, AiHttpRequest, AiHttpTransport } from '../../core/transport'

/** A reply, or an error the transport throws instead (as a failed back-end call does). */
export type ScriptedReply = AiHttpReply | Error

export interface FakeTransport extends AiHttpTransport {
  sent: { payload: SealedPayload; request: AiHttpRequest }[]
}

export function fakeTransport(...replies: ScriptedReply[]): FakeTransport {
  const queue = [...replies]
  const sent: FakeTransport['sent'] = []
  return {
    sent,
    async send(payload, request) {
      sent.push({ payload, request: structuredClone(request) })
      const next = queue.shift()
      if (!next) throw new Error('no reply scripted')
      if (next instanceof Error) throw next
      return next
    },
  }
}

export const ok = (body: unknown): AiHttpReply => ({ status: 200, body: typeof body === 'string' ? body : JSON.stringify(body) })
export const failed = (status: number, body: unknown = ''): AiHttpReply => ({ status, body: typeof body === 'string' ? body : JSON.stringify(body) })

/** Retries wait no real time in tests. */
export const noWait = { sleep: async () => {} }
