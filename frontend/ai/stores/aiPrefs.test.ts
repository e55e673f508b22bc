import { describe, expect, it } from 'vitest'
import { aiPrefsKey, apiProviderOf, effectiveModelOf, loadAiPrefs, readAiPrefs, saveAiPrefs, type AiPrefs } from './aiPrefs'

const defaults: AiPrefs = {
  enabled: false,
  assistantMode: 'bubble',
  connection: 'api',
  openaiModel: 'gpt-5.4-mini',
  googleModel: 'gemini-3.5-flash-lite',
  cliModel: 'sonnet',
  cliPath: '',
  codexPath: '',
  codexAck: false,
  skipImagePreview: false,
}

describe('reading the AI preferences', () => {
  it.each([
    ['nothing stored', null],
    ['damaged text', '{enabled: true'],
    ['a list', '[true]'],
    ['a plain value', 'true'],
    ['JSON null', 'null'],
  ])('takes every default from %s', (_, stored) => {
    expect(readAiPrefs(stored)).toEqual(defaults)
  })

  it('keeps every valid stored value', () => {
    const stored: AiPrefs = {
      enabled: true,
      assistantMode: 'panel',
      connection: 'codexCli',
      openaiModel: 'gpt-5.4-nano',
      googleModel: 'gemini-3.1-pro-preview',
      cliModel: '',
      cliPath: '/opt/claude',
      codexPath: '/usr/local/bin/codex',
      codexAck: true,
      skipImagePreview: true,
    }
    expect(readAiPrefs(JSON.stringify(stored))).toEqual(stored)
  })

  it.each<[keyof AiPrefs, unknown]>([
    // Switches are on only when stored as true, not as something truthy.
    ['enabled', 'true'],
    ['enabled', 1],
    ['codexAck', 'yes'],
    ['skipImagePreview', 1],
    ['assistantMode', 'window'],
    ['connection', 'ollama'],
    ['connection', 'API'],
    // A model of another provider, or one outside the catalogue, is not taken.
    ['openaiModel', 'gemini-3.5-flash-lite'],
    ['openaiModel', 'gpt-9'],
    ['googleModel', 'gpt-5.4'],
    ['googleModel', 42],
    ['cliModel', 'claude-sonnet-5-5'],
    ['cliModel', null],
    ['cliPath', 7],
    ['codexPath', { path: '/bin/codex' }],
  ])('falls back to the default of %s for %j', (field, value) => {
    expect(readAiPrefs(JSON.stringify({ [field]: value }))[field]).toEqual(defaults[field])
  })

  it('survives a storage that cannot be read or written', () => {
    const broken = {
      getItem: () => {
        throw new Error('denied')
      },
      setItem: () => {
        throw new Error('full')
      },
    }
    expect(loadAiPrefs(broken)).toEqual(defaults)
    expect(() => saveAiPrefs(defaults, broken)).not.toThrow()
  })

  it('writes the whole object under its key', () => {
    const written = new Map<string, string>()
    saveAiPrefs({ ...defaults, enabled: true }, { setItem: (key, value) => written.set(key, value) })
    expect(readAiPrefs(written.get(aiPrefsKey) ?? null)).toEqual({ ...defaults, enabled: true })
  })
})

describe('the connection', () => {
  it.each([
    ['api', 'anthropic', 'claude-haiku-5-5'],
    ['openai', 'openai', 'gpt-5.4-nano'],
    ['google', 'google', 'gemini-3.1-flash-lite'],
    ['claudeCli', null, 'opus'],
    ['codexCli', null, 'codex'],
  ] as const)('%s uses the key of %s and the model %s', (connection, provider, model) => {
    const prefs = { ...defaults, connection, openaiModel: 'gpt-5.4-nano', googleModel: 'gemini-3.1-flash-lite', cliModel: 'opus' as const }
    expect(apiProviderOf(connection)).toBe(provider)
    expect(effectiveModelOf(prefs, 'claude-haiku-5-5')).toBe(model)
  })

  it('leaves the model to Claude Code when none was chosen', () => {
    expect(effectiveModelOf({ ...defaults, connection: 'claudeCli', cliModel: '' }, 'claude-sonnet-5-5')).toBe('claude-code')
  })
})
