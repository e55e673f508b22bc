// The HTTP adapters' road to a provider: the back end's `ai_http`, which adds the
// stored key. Only text that passed the redactor may take it.
import { messageOf } from '@/shell/lib/messageOf'
import { aiErrorFromText } from '../core/AiError'
import { aiHttp } from '../backendCommands'
import type { AiHttpTransport } from '../core/transport'
import { assertSealedPayload } from '../redaction/sealedPayload'

export const aiHttpTransport: AiHttpTransport = {
  async send(payload, request) {
    assertSealedPayload(payload)
    try {
      return await aiHttp(request)
    } catch (failure) {
      throw aiErrorFromText(messageOf(failure))
    }
  },
}
