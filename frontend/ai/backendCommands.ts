// The back end's AI commands: it keeps the provider keys (the page never sees one),
// sends every provider request, with the stored key, on the page's behalf, and runs the
// local AI programs.
import { invoke, type Json } from '@/shell/platform/channel'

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

export type AiCliKind = 'claude' | 'codex'

/** What the back end found of a command-line program. */
export interface AiCliStatus {
  found: boolean
  path: string | null
  version: string | null
  loggedIn: boolean | null
  detail: string | null
}

/** A blank path lets the back end search the usual places. Failure texts reach the caller as they stand. */
export async function aiCliStatus(kind: AiCliKind, path: string): Promise<AiCliStatus> {
  return invoke<AiCliStatus>('ai_cli_status', { kind, path: path.trim() || null })
}

/** One image for a program: the back end reads only these two fields. */
export interface CliImage {
  mediaType: string
  /** Standard Base64 with padding, no data-URL prefix. */
  data: string
}

/** One request for a command-line program; `text` has passed the redactor. */
export interface CliRunRequest {
  system: string
  text: string
  images: readonly CliImage[]
  schema?: unknown
  /** Passed to Claude Code only. */
  model?: string
}

/** A program's answer with what it reported of its use (0 when it reported nothing). */
export interface CliRunResult {
  text: string
  structured: Json | null
  model: string | null
  inputTokens: number
  outputTokens: number
  stopReason: string
}

/**
 * Runs the program of `kind`, the one at `path` or else the first found. Rejects with a
 * `CommandError` whose kind is `cli_missing`, `cli_login`, `bad_request`, `bad_response`,
 * `rate_limit`, `server`, `timeout` or `network`.
 */
export function aiCliRun(kind: AiCliKind, path: string | null, request: CliRunRequest): Promise<CliRunResult> {
  return invoke<CliRunResult>('ai_cli_run', { kind, path, request })
}
