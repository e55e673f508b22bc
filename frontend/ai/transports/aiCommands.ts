// The back end's status of the AI command-line programs. Its failure texts are
// passed on as they stand: the settings page shows them to the user.
import { invoke } from '@/shell/platform/channel'

export type AiCliKind = 'claude' | 'codex'

/** What the back end found of a command-line program. */
export interface AiCliStatus {
  found: boolean
  path: string | null
  version: string | null
  loggedIn: boolean | null
  detail: string | null
}

/** A blank path lets the back end search the usual places. */
export async function aiCliStatus(kind: AiCliKind, path: string): Promise<AiCliStatus> {
  return invoke<AiCliStatus>('ai_cli_status', { kind, path: path.trim() || null })
}
