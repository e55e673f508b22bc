// The adapter behind the user's chosen connection.
import type { AiCliKind, AiCliTransport, AiHttpTransport } from '../core/transport'
import type { AiProviderAdapter } from '../providers/AiProviderAdapter'
import { anthropicProvider } from '../providers/anthropic'
import { cliProvider } from '../providers/cliProvider'
import { googleProvider } from '../providers/google'
import { openaiProvider } from '../providers/openai'
import type { AiPrefs } from './aiPrefs'

export interface ConnectionTransports {
  http: AiHttpTransport
  cli: (kind: AiCliKind) => AiCliTransport
}

/** `model` is the model of the API connections; a program gets the user's Claude Code model or none. */
export function connectionAdapter(
  prefs: Pick<AiPrefs, 'connection' | 'cliModel'>,
  model: string,
  transports: ConnectionTransports,
): AiProviderAdapter {
  switch (prefs.connection) {
    case 'claudeCli':
      return cliProvider({ kind: 'claude', transport: transports.cli('claude'), model: prefs.cliModel || undefined })
    case 'codexCli':
      return cliProvider({ kind: 'codex', transport: transports.cli('codex') })
    case 'openai':
      return openaiProvider({ transport: transports.http, model })
    case 'google':
      return googleProvider({ transport: transports.http, model })
    default:
      return anthropicProvider({ transport: transports.http, model })
  }
}
