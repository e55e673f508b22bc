// The roads of an adapter's request to the back end: its `ai_http` command, which adds
// the stored key, checks address and path, and answers whatever status came back; and
// its `ai_cli_run` command, which hands the request to a program on this computer.
import type { AiHttpReply, AiHttpRequest, CliRunRequest, CliRunResult } from '../backendCommands'
import type { SealedPayload } from '../redaction/sealedPayload'

export type { AiCliKind, AiHttpReply, AiHttpRequest, AiProviderName, CliRunRequest, CliRunResult } from '../backendCommands'

export interface AiHttpTransport {
  /**
   * Sends the request. The sealed payload goes along only so the transport can
   * refuse text that did not pass the redactor; its text is already in the body.
   * A failing back-end call rejects with an `AiError`.
   */
  send(payload: SealedPayload, request: AiHttpRequest): Promise<AiHttpReply>
}

export interface AiCliTransport {
  /**
   * Runs the request through the program. The sealed payload goes along only so the
   * transport can refuse text that did not pass the redactor; its text is already in
   * the request, as are the images, each of which must have been released.
   * A failing back-end call rejects with an `AiError`.
   */
  run(payload: SealedPayload, request: CliRunRequest): Promise<CliRunResult>
}
