// Sending a provider request again when the provider was busy or failing: at most
// `maxRetries` more times, waiting twice as long each time.
import type { SealedPayload } from '../redaction/sealedPayload'
import type { AiError } from './AiError'
import type { AiHttpReply, AiHttpRequest, AiHttpTransport } from './transport'

export interface RetryOptions {
  maxRetries?: number
  backoffMs?: number
  sleep?: (ms: number) => Promise<void>
}

export const defaultRetryOptions = {
  maxRetries: 2,
  backoffMs: 1000,
  sleep: (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms)),
} satisfies Required<RetryOptions>

/** Judges one reply: the error it stands for, or undefined when it is usable. */
export type ReplyJudge = (status: number, body: string) => AiError | undefined

/**
 * Sends through the transport until a reply passes `judge`. A failure of the
 * transport itself (no key, no connection, no answer within the back end's 60 s)
 * ends the call at once: only a provider that answered busy or broken is asked again.
 */
export async function withAiRetries(
  transport: AiHttpTransport,
  payload: SealedPayload,
  request: AiHttpRequest,
  judge: ReplyJudge,
  options: RetryOptions = {},
): Promise<AiHttpReply> {
  const maxRetries = options.maxRetries ?? defaultRetryOptions.maxRetries
  const backoffMs = options.backoffMs ?? defaultRetryOptions.backoffMs
  const sleep = options.sleep ?? defaultRetryOptions.sleep
  for (let attempt = 0; ; attempt++) {
    const reply = await transport.send(payload, request)
    const error = judge(reply.status, reply.body)
    if (!error) return reply
    if (!error.retryable || attempt >= maxRetries) throw error
    await sleep(backoffMs * 2 ** attempt)
  }
}
