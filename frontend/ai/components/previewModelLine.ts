// The preview's line on where the request goes: the model and the connection that pays for it.
import { findAiModel } from '../core/models'
import type { Translate } from '../errorText'
import type { AiConnection, CliModel } from '../stores/aiPrefs'

const viaKeys: Readonly<Record<'api' | 'openai' | 'google', string>> = {
  api: 'ai.connection.modelViaApi',
  openai: 'ai.connection.modelViaOpenai',
  google: 'ai.connection.modelViaGoogle',
}

export function previewModelLine(connection: AiConnection, cliModel: CliModel, model: string, t: Translate): string {
  if (connection === 'codexCli') return t('ai.connection.modelViaCodex')
  if (connection === 'claudeCli') return t('ai.connection.modelViaClaudeCode', { model: t(`ai.connection.cliModelNames.${cliModel || 'default'}`) })
  return t(viaKeys[connection], { model: findAiModel(model)?.label ?? model })
}
