import { describe, expect, it } from 'vitest'
import { messages } from '@/i18n/messages'
import { supportedLanguages } from '@/i18n/languages'
import { AiError, aiErrorCodes, aiErrorFromText } from './AiError'

describe('AiError', () => {
  it('is retryable only when the provider was busy or failing', () => {
    const retryable = aiErrorCodes.filter((code) => new AiError(code).retryable)
    expect(retryable).toEqual(['rate_limit', 'server'])
  })

  it('carries its code, the HTTP status and its name; the code stands in for a missing message', () => {
    const error = new AiError('auth', 'invalid x-api-key', 401)
    expect([error.name, error.code, error.status, error.message]).toEqual(['AiError', 'auth', 401, 'invalid x-api-key'])
    expect(error).toBeInstanceOf(Error)
    expect(new AiError('budget').message).toBe('budget')
    expect(new AiError('budget').status).toBeUndefined()
  })

  it('has a message for every code in every language', () => {
    for (const language of supportedLanguages) {
      const texts = (messages[language].ai as { errors: Record<string, unknown> }).errors
      for (const code of aiErrorCodes) expect(texts[code], `${language} ${code}`).toMatch(/\S/)
    }
  })
})

describe('aiErrorFromText', () => {
  it.each([
    ['no_key: no API key stored', 'no_key'],
    ['timeout: no answer within 60 s', 'timeout'],
    ['network: connection refused', 'network'],
    ['host_refused: path /v1/x?y is not allowed', 'host_refused'],
    ['keychain: secret service not running', 'keychain'],
    ['rate_limit: usage limit reached', 'rate_limit'],
    ['server: overloaded', 'server'],
    ['bad_request: prompt too long', 'bad_request'],
    ['bad_response: not JSON', 'bad_response'],
    ['cli_missing: claude not found', 'cli_missing'],
    ['cli_login: please run claude login', 'cli_login'],
    ['  server  : spaces around the kind', 'server'],
    ['disabled: not a back-end kind', 'network'],
    ['auth: not a back-end kind either', 'network'],
    ['invalid API key', 'network'],
    ['unknown AI provider Anthropic', 'network'],
    ['', 'network'],
  ])('%j gives %s, keeping the whole text as message', (text, code) => {
    const error = aiErrorFromText(text)
    expect(error).toBeInstanceOf(AiError)
    expect(error.code).toBe(code)
    expect(error.message).toBe(text || code)
    expect(error.status).toBeUndefined()
  })
})
