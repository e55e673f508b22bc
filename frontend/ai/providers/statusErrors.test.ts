import { describe, expect, it } from 'vitest'
import { googleStatusError, httpStatusError } from './statusErrors'

const anthropicAuth = JSON.stringify({ type: 'error', error: { type: 'authentication_error', message: 'invalid x-api-key' } })
const openaiQuota = JSON.stringify({ error: { message: 'Rate limit reached for gpt-5.4-mini', type: 'requests', param: null, code: 'rate_limit_exceeded' } })
const overloaded = JSON.stringify({ type: 'error', error: { type: 'overloaded_error', message: 'Overloaded' } })

describe('httpStatusError', () => {
  it.each([
    [200, '', undefined, undefined],
    [204, '', undefined, undefined],
    [299, '', undefined, undefined],
    [401, anthropicAuth, 'auth', 'invalid x-api-key'],
    [403, 'Forbidden', 'auth', 'HTTP 403'],
    [429, openaiQuota, 'rate_limit', 'Rate limit reached for gpt-5.4-mini'],
    [529, overloaded, 'server', 'Overloaded'],
    [500, '<html>oops</html>', 'server', 'HTTP 500'],
    [400, JSON.stringify({ error: { message: 'max_tokens: too large' } }), 'bad_request', 'max_tokens: too large'],
    [404, JSON.stringify({ error: 'not found' }), 'bad_request', 'HTTP 404'],
    [302, '', 'bad_request', 'HTTP 302'],
  ])('status %i gives %s', (status, body, code, message) => {
    const error = httpStatusError(status, body)
    if (code === undefined) return expect(error).toBeUndefined()
    expect(error).toMatchObject({ name: 'AiError', code, message, status })
  })
})

describe('googleStatusError', () => {
  const googleError = (code: number, status: string, message: string, reason?: string) =>
    JSON.stringify({
      error: {
        code,
        message,
        status,
        ...(reason ? { details: [{ '@type': 'type.googleapis.com/google.rpc.ErrorInfo', reason, domain: 'googleapis.com' }] } : {}),
      },
    })

  it.each([
    [200, '{}', undefined, undefined],
    [400, googleError(400, 'INVALID_ARGUMENT', 'API key not valid. Please pass a valid API key.', 'API_KEY_INVALID'), 'auth', 'API key not valid. Please pass a valid API key.'],
    [400, googleError(400, 'INVALID_ARGUMENT', 'Something about the key', 'API_KEY_INVALID'), 'auth', 'Something about the key'],
    [400, '{"error":{"message":"API KEY NOT VALID"}}', 'auth', 'API KEY NOT VALID'],
    [400, googleError(400, 'UNAUTHENTICATED', 'Request had invalid authentication credentials.'), 'auth', 'Request had invalid authentication credentials.'],
    [400, googleError(400, 'PERMISSION_DENIED', 'Method doesn\'t allow unregistered callers.'), 'auth', "Method doesn't allow unregistered callers."],
    [403, 'Forbidden', 'auth', 'HTTP 403'],
    [400, googleError(400, 'INVALID_ARGUMENT', 'Invalid JSON payload received.'), 'bad_request', 'Invalid JSON payload received.'],
    [429, googleError(429, 'RESOURCE_EXHAUSTED', 'Resource has been exhausted (e.g. check quota).'), 'rate_limit', 'Resource has been exhausted (e.g. check quota).'],
    [503, googleError(503, 'UNAVAILABLE', 'The model is overloaded. Please try again later.'), 'server', 'The model is overloaded. Please try again later.'],
    [500, 'not json', 'server', 'HTTP 500'],
  ])('status %i with %s gives %s', (status, body, code, message) => {
    const error = googleStatusError(status, body)
    if (code === undefined) return expect(error).toBeUndefined()
    expect(error).toMatchObject({ name: 'AiError', code, message, status })
  })
})
