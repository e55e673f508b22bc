// The road of an adapter's request to the back end's `ai_http` command, which adds
// the stored key, checks address and path, and answers whatever status came back.
import type { AiHttpReply, AiHttpRequest } from '../backendCommands'
import type { SealedPayload } from '../redaction/sealedPayload'

export type { AiHttpReply, AiHttpRequest, AiProviderName } from '../backendCommands'

export interface AiHttpTransport {
  /**
   * Sends the request. The sealed payload goes along only so the transport can
   * refuse text that did not pass the redactor; its text is already in the body.
   * A failing back-end call rejects with an `AiError`.
   */
  send(payload: SealedPayload, request: AiHttpRequest): Promise<AiHttpReply>
}
