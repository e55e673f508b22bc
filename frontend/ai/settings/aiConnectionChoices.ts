// What the AI settings page offers per connection and how it reads the state of the
// chosen one. Kept apart from the view so the rules can be checked without a page.
import { AiModelCatalogue, type AiModel } from '../core/models'
import type { AiProviderName } from '../core/transport'
import type { AiConnection } from '../stores/aiPrefs'
import type { AiCliStatus } from '../backendCommands'

export interface ConnectionChoice {
  id: AiConnection
  /** Key under `ai.connection.` of the card's title. */
  title: string
  /** Key under `ai.connection.` of the card's badge, if any. */
  badge?: 'recommended' | 'advanced'
  /** Key under `tips.aiSection.`. */
  tip: string
}

/** The API connections first, then the command-line programs: the order of the cards. */
export const connectionChoices: readonly ConnectionChoice[] = [
  { id: 'api', title: 'apiTitle', badge: 'recommended', tip: 'connectionApi' },
  { id: 'openai', title: 'openaiTitle', tip: 'connectionOpenai' },
  { id: 'google', title: 'googleTitle', tip: 'connectionGoogle' },
  { id: 'claudeCli', title: 'cliTitle', badge: 'advanced', tip: 'connectionCli' },
  { id: 'codexCli', title: 'codexTitle', badge: 'advanced', tip: 'connectionCodex' },
]

export interface ApiConnectionDetails {
  provider: AiProviderName
  /** The start of the keys under `ai.connection.` for this card's texts (`apiSummary`, `openaiStep1`, …). */
  textPrefix: 'api' | 'openai' | 'google'
  /** Key of the key field's heading. */
  keyHeading: string
  /** The usual beginning of the provider's keys, as a hint in the empty field. */
  placeholder: string
  /** Where the provider's keys are made; the step texts name the same site. */
  consoleAddress: string
}

export const apiConnectionDetails: Readonly<Record<'api' | 'openai' | 'google', ApiConnectionDetails>> = {
  api: {
    provider: 'anthropic',
    textPrefix: 'api',
    keyHeading: 'ai.key',
    placeholder: 'sk-ant-…',
    consoleAddress: 'https://console.anthropic.com/settings/keys',
  },
  openai: {
    provider: 'openai',
    textPrefix: 'openai',
    keyHeading: 'ai.keyFor.openai',
    placeholder: 'sk-…',
    consoleAddress: 'https://platform.openai.com/api-keys',
  },
  google: {
    provider: 'google',
    textPrefix: 'google',
    keyHeading: 'ai.keyFor.google',
    placeholder: 'AIza…',
    consoleAddress: 'https://aistudio.google.com/app/apikey',
  },
}

/** The catalogue's models of one provider, in the catalogue's order. */
export function modelsOf(provider: AiProviderName): AiModel[] {
  return AiModelCatalogue.filter((model) => model.provider === provider)
}

/** One line of the program's status: a message key with its values, shown in warning colour when `warn`. */
export interface StatusLine {
  key: string
  values?: Record<string, string>
  warn?: boolean
}

/** What the page says about the chosen program, top to bottom. */
export function cliStatusLines(kind: 'claude' | 'codex', info: AiCliStatus | null, customPath: string): StatusLine[] {
  const lines: StatusLine[] = []
  if (info?.found && info.version !== null) {
    lines.push({ key: 'ai.connection.cliFound', values: { version: info.version, path: info.path ?? '' } })
    if (info.loggedIn === true) lines.push({ key: 'ai.connection.cliLoggedIn' })
    else if (info.loggedIn === false)
      lines.push({ key: kind === 'codex' ? 'ai.connection.codexLoggedOut' : 'ai.connection.cliLoggedOut', warn: true })
    else lines.push({ key: 'ai.connection.cliLoginUnknown' })
  } else if (info?.found) {
    lines.push({ key: 'ai.connection.cliFoundNoVersion', values: { path: info.path ?? '' } })
  } else if (info) {
    lines.push({ key: kind === 'codex' ? 'ai.connection.codexMissing' : 'ai.connection.cliMissing', warn: true })
  }
  const path = customPath.trim()
  if (path !== '') lines.push({ key: 'ai.connection.cliCustomPath', values: { path } })
  return lines
}

/**
 * Whether a test request could reach the AI: a program that was found and is not known
 * to be logged out, or a stored key.
 */
export function connectionReady(viaCli: boolean, cliInfo: AiCliStatus | null, keyPresent: boolean | null): boolean {
  if (viaCli) return cliInfo?.found === true && cliInfo.loggedIn !== false
  return keyPresent === true
}

/** An amount typed into a budget field: anything not a number, or below zero, counts as 0. */
export function amountOf(typed: string): number {
  const amount = Number(typed)
  return Number.isFinite(amount) && amount >= 0 ? amount : 0
}
