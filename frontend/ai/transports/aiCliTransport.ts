// The command-line adapters' road to a program on this computer: the back end's
// `ai_cli_run`. Only text that passed the redactor and images the user released may take it.
import { messageOf } from '@/shell/lib/messageOf'
import { aiErrorFromText } from '../core/AiError'
import { aiCliRun, type AiCliKind } from '../backendCommands'
import type { AiCliTransport } from '../core/transport'
import { assertReleasedImage, assertSealedPayload } from '../redaction/sealedPayload'

/** `programPath` is read at each run, so a path chosen meanwhile is used at once; blank means search. */
export function aiCliTransport(kind: AiCliKind, programPath: () => string): AiCliTransport {
  return {
    async run(payload, request) {
      assertSealedPayload(payload)
      for (const image of request.images) assertReleasedImage(image)
      // Only what the back end reads goes on the wire.
      const images = request.images.map(({ mediaType, data }) => ({ mediaType, data }))
      try {
        return await aiCliRun(kind, programPath().trim() || null, { ...request, images })
      } catch (failure) {
        throw aiErrorFromText(messageOf(failure))
      }
    },
  }
}
