// The back end's AI commands: it keeps the provider keys (the page never sees one) and
// sends every provider request, with the stored key, on the page's behalf.
import { invoke } from '@/shell/platform/channel'

export type AiProviderName = 'anthropic' | 'openai' | 'google'

export interface AiHttpRequest {
  /** Absent: Anthropic. */
  provider?: AiProviderName
  /** A base address instead of the provider's own host; only a loopback address is accepted. */
  endpoint?: string | null
  /** The API path under the provider's version prefix, such as "/v1/messages". */
  path: string
  /** Sent as JSON. */
  body: unknown
}

/** Any HTTP answer, also 3xx, 4xx and 5xx: judging the status is the caller's work. */
export interface AiHttpReply {
  status: number
  body: string
}

export interface AiKeyStatus {
  present: boolean
}

export function aiKeyStatus(provider: AiProviderName): Promise<AiKeyStatus> {
  return invoke<AiKeyStatus>('ai_key_status', { provider })
}

export async function aiKeySet(provider: AiProviderName, key: string): Promise<void> {
  await invoke('ai_key_set', { provider, key })
}

export async function aiKeyClear(provider: AiProviderName): Promise<void> {
  await invoke('ai_key_clear', { provider })
}

/** Rejects with a `CommandError` whose kind is `no_key`, `host_refused`, `keychain`, `network` or `timeout`. */
export function aiHttp(request: AiHttpRequest): Promise<AiHttpReply> {
  return invoke<AiHttpReply>('ai_http', { request })
}
