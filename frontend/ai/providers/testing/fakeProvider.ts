// A stand-in connection for feature tests: it keeps the requests and answers scripted
// JSON answers (or throws scripted errors) in turn.
import type { AiRequest } from '../../core/request'
import type { AiProviderAdapter } from '../AiProviderAdapter'

export interface FakeProvider extends AiProviderAdapter {
  requests: AiRequest[]
}

/** Each step is the answer's JSON, or an error to throw; `before` runs as each request arrives. */
export function fakeProvider(steps: readonly unknown[], before?: (request: AiRequest) => void): FakeProvider {
  const queue = [...steps]
  const requests: AiRequest[] = []
  return {
    id: 'anthropic',
    label: 'Fake',
    capabilities: { vision: false, jsonSchema: true, maxInputTokens: 200_000 },
    requests,
    async complete(request) {
      requests.push(request)
      before?.(request)
      if (queue.length === 0) throw new Error('no answer scripted')
      const next = queue.shift()
      if (next instanceof Error) throw next
      return { usage: { inputTokens: 1000, outputTokens: 100 }, model: request.model ?? 'fake', stopReason: 'end_turn', json: next }
    },
  }
}
