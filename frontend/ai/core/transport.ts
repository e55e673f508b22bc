// The road of an adapter's request to the back end's `ai_http` command, which adds
// the stored key, checks address and path, and answers whatever status came back.
import type { SealedPayload } from '../redaction/sealedPayload'

export type AiProviderName = 'anthropic' | 'openai' | 'google'

/** The argument `request` of `ai_http`; without `provider` the back end takes Anthropic. */
export interface AiHttpRequest {
  provider?: AiProviderName
  /** A base address instead of the provider's own host. */
  endpoint?: string
  path: string
  body: unknown
}

export interface AiHttpReply {
  status: number
  body: string
}

export interface AiHttpTransport {
  /**
   * Sends the request. The sealed payload goes along only so the transport can
   * refuse text that did not pass the redactor; its text is already in the body.
   * A failing back-end call rejects with an `AiError`.
   */
  send(payload: SealedPayload, request: AiHttpRequest): Promise<AiHttpReply>
}
