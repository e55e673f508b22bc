// The user's own AI choices, kept in the web view's local storage: the global switch,
// the connection and its models. Every field is checked on reading, so a damaged or
// hand-edited value falls back to the safe default instead of reaching a provider.
import { findAiModel, providerDefaults } from '../core/models'
import type { AiProviderName } from '../core/transport'

export const aiPrefsKey = 'verdalin.ai.v1'

export const aiConnections = ['api', 'openai', 'google', 'claudeCli', 'codexCli'] as const
export type AiConnection = (typeof aiConnections)[number]

/** "" leaves the choice to the program itself. */
export const cliModels = ['sonnet', 'haiku', 'opus', ''] as const
export type CliModel = (typeof cliModels)[number]

export type AssistantMode = 'bubble' | 'panel'

export interface AiPrefs {
  enabled: boolean
  assistantMode: AssistantMode
  connection: AiConnection
  openaiModel: string
  googleModel: string
  cliModel: CliModel
  cliPath: string
  codexPath: string
  codexAck: boolean
  skipImagePreview: boolean
}

const isOneOf = <T extends string>(values: readonly T[], value: unknown): value is T => values.includes(value as T)

const catalogueModelOf = (provider: AiProviderName, value: unknown): string | undefined =>
  typeof value === 'string' && findAiModel(value)?.provider === provider ? value : undefined

/** The preferences of a stored text; anything unreadable counts as an empty object. */
export function readAiPrefs(stored: string | null): AiPrefs {
  let raw: Record<string, unknown> = {}
  try {
    const parsed: unknown = stored === null ? null : JSON.parse(stored)
    if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) raw = parsed as Record<string, unknown>
  } catch {
    // Damaged text: every field takes its default.
  }
  return {
    enabled: raw.enabled === true,
    assistantMode: raw.assistantMode === 'panel' ? 'panel' : 'bubble',
    connection: isOneOf(aiConnections, raw.connection) ? raw.connection : 'api',
    openaiModel: catalogueModelOf('openai', raw.openaiModel) ?? providerDefaults.openai,
    googleModel: catalogueModelOf('google', raw.googleModel) ?? providerDefaults.google,
    cliModel: isOneOf(cliModels, raw.cliModel) ? raw.cliModel : 'sonnet',
    cliPath: typeof raw.cliPath === 'string' ? raw.cliPath : '',
    codexPath: typeof raw.codexPath === 'string' ? raw.codexPath : '',
    codexAck: raw.codexAck === true,
    skipImagePreview: raw.skipImagePreview === true,
  }
}

export function loadAiPrefs(storage: Pick<Storage, 'getItem'> = localStorage): AiPrefs {
  try {
    return readAiPrefs(storage.getItem(aiPrefsKey))
  } catch {
    return readAiPrefs(null)
  }
}

/** A failing write is ignored: the choice holds until the page reloads. */
export function saveAiPrefs(prefs: AiPrefs, storage: Pick<Storage, 'setItem'> = localStorage): void {
  try {
    storage.setItem(aiPrefsKey, JSON.stringify(prefs))
  } catch {
    // Storage full or unavailable.
  }
}

export const isCliConnection = (connection: AiConnection): boolean => connection === 'claudeCli' || connection === 'codexCli'

/** The provider whose key the connection uses; none for a command-line program. */
export function apiProviderOf(connection: AiConnection): AiProviderName | null {
  if (isCliConnection(connection)) return null
  return connection === 'api' ? 'anthropic' : (connection as AiProviderName)
}

/** The model requests go to; for Anthropic the tree's own choice. */
export function effectiveModelOf(prefs: Pick<AiPrefs, 'connection' | 'cliModel' | 'openaiModel' | 'googleModel'>, treeModel: string): string {
  switch (prefs.connection) {
    case 'codexCli':
      return 'codex'
    case 'claudeCli':
      return prefs.cliModel || 'claude-code'
    case 'openai':
      return prefs.openaiModel
    case 'google':
      return prefs.googleModel
    default:
      return treeModel
  }
}
