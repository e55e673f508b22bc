// The adapter behind the user's chosen connection. Connections through a command-line
// program are offered in the preferences but not built into this version: their
// adapter refuses every request with a message that says so.
import { AiError } from '../core/AiError'
import type { AiHttpTransport } from '../core/transport'
import type { AiProviderAdapter } from '../providers/AiProviderAdapter'
import { anthropicProvider } from '../providers/anthropic'
import { googleProvider } from '../providers/google'
import { openaiProvider } from '../providers/openai'
import type { AiConnection } from './aiPrefs'

function unavailableCliAdapter(connection: 'claudeCli' | 'codexCli'): AiProviderAdapter {
  const codex = connection === 'codexCli'
  return {
    id: codex ? 'codex-cli' : 'claude-cli',
    label: codex ? 'Codex' : 'Claude Code',
    capabilities: { vision: false, jsonSchema: false, maxInputTokens: 0 },
    complete: () => Promise.reject(new AiError('cli_unavailable')),
  }
}

export function connectionAdapter(connection: AiConnection, model: string, transport: AiHttpTransport): AiProviderAdapter {
  switch (connection) {
    case 'claudeCli':
    case 'codexCli':
      return unavailableCliAdapter(connection)
    case 'openai':
      return openaiProvider({ transport, model })
    case 'google':
      return googleProvider({ transport, model })
    default:
      return anthropicProvider({ transport, model })
  }
}
