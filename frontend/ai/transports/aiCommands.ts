// The key and program-status commands of the back end. Their failure texts are
// passed on as they stand: the settings page shows them to the user.
import { invoke } from '@/shell/platform/channel'
import type { AiProviderName } from '../core/transport'

export type AiCliKind = 'claude' | 'codex'

/** What the back end found of a command-line program. */
export interface AiCliStatus {
  found: boolean
  path: string | null
  version: string | null
  loggedIn: boolean | null
  detail: string | null
}

export async function aiKeyPresent(provider: AiProviderName): Promise<boolean> {
  const status = await invoke<{ present: boolean }>('ai_key_status', { provider })
  return status.present === true
}

export async function aiKeySet(provider: AiProviderName, key: string): Promise<void> {
  await invoke('ai_key_set', { provider, key })
}

export async function aiKeyClear(provider: AiProviderName): Promise<void> {
  await invoke('ai_key_clear', { provider })
}

/** A blank path lets the back end search the usual places. */
export async function aiCliStatus(kind: AiCliKind, path: string): Promise<AiCliStatus> {
  return invoke<AiCliStatus>('ai_cli_status', { kind, path: path.trim() || null })
}
