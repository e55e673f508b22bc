import { describe, expect, it } from 'vitest'
import { i18n } from '@/i18n'
import { WriteBlockedError } from '@/versions/errors'
import { previewModelLine } from './components/previewModelLine'
import { AiError } from './core/AiError'
import { aiErrorText } from './errorText'
import { formatEuro } from './euro'

const t = (key: string, values?: Record<string, unknown>) => i18n.global.t(key, values ?? {})
i18n.global.locale.value = 'en'

describe('euro amounts', () => {
  it.each([
    [0, 'en', '€0.00'],
    [1.5, 'en', '€1.50'],
    [0.004, 'en', '€0.004'],
    [0.00123, 'en', '€0.0012'],
    [1.5, 'nl', '€ 1,50'],
    [0.004, 'fy', '€ 0,004'],
  ] as const)('%s in %s reads %s', (amount, language, text) => {
    expect(formatEuro(amount, language).replace(/\u00a0/g, ' ')).toBe(text)
  })
})

describe('the message of a failure', () => {
  it.each([
    [new AiError('auth', 'invalid x-api-key', 401), 'The API key was refused. Check the key.'],
    [new AiError('bad_request', 'prompt is too long'), 'The AI provider refused the request. (prompt is too long)'],
    [new AiError('bad_response'), "The AI provider's answer could not be used."],
    [new WriteBlockedError('The tree is read-only now'), 'The tree is read-only now'],
    [new Error('invalid API key'), 'Something went wrong: invalid API key'],
  ])('%s', (error, text) => {
    expect(aiErrorText(error, t)).toBe(text)
  })
})

describe('the model line of the preview', () => {
  it.each([
    ['api', 'sonnet', 'claude-haiku-5-5', 'Claude Haiku 5.5 (through your API key with Anthropic)'],
    ['openai', 'sonnet', 'gpt-5.4-mini', 'GPT-5.4 mini (through your API key with OpenAI)'],
    ['google', 'sonnet', 'gemini-next', 'gemini-next (through your API key with Google)'],
    ['claudeCli', '', 'claude-code', "Claude Code's default model (through Claude Code, your Claude subscription)"],
    ['claudeCli', 'opus', 'opus', 'Claude Opus (through Claude Code, your Claude subscription)'],
    ['codexCli', 'sonnet', 'codex', 'ChatGPT (through Codex, your ChatGPT subscription with OpenAI)'],
  ] as const)('%s with %j and %s', (connection, cliModel, model, line) => {
    expect(previewModelLine(connection, cliModel, model, t)).toBe(line)
  })
})
