// The HTTP adapters' road to a provider: the back end's `ai_http`, which adds the
// stored key. Only text that passed the redactor may take it.
import { invoke } from '@/shell/platform/channel'
import { messageOf } from '@/shell/lib/messageOf'
import { aiErrorFromText } from '../core/AiError'
import type { AiHttpReply, AiHttpTransport } from '../core/transport'
import { assertSealedPayload } from '../redaction/sealedPayload'

export const aiHttpTransport: AiHttpTransport = {
  async send(payload, request) {
    assertSealedPayload(payload)
    try {
      return await invoke<AiHttpReply>('ai_http', { request })
    } catch (failure) {
      throw aiErrorFromText(messageOf(failure))
    }
  },
}
