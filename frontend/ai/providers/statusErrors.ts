// Judging the HTTP status of a provider's reply: the error it stands for, with the
// provider's own message when it gave one.
import { AiError, type AiErrorCode } from '../core/AiError'
import { asObject, parseErrorBody, textOf } from './answerJson'

function codeOfStatus(status: number): AiErrorCode {
  if (status === 401 || status === 403) return 'auth'
  if (status === 429) return 'rate_limit'
  if (status >= 500) return 'server'
  return 'bad_request'
}

const isSuccess = (status: number) => status >= 200 && status <= 299

/** The body's `error` object, when the body is JSON with one. */
function errorObject(body: string) {
  return asObject(parseErrorBody(body)?.error)
}

/** For Anthropic and OpenAI, which both answer an error as {error: {message}}. */
export function httpStatusError(status: number, body: string): AiError | undefined {
  if (isSuccess(status)) return undefined
  const message = textOf(errorObject(body)?.message) ?? `HTTP ${status}`
  return new AiError(codeOfStatus(status), message, status)
}

const googleAuthStatuses = new Set(['UNAUTHENTICATED', 'PERMISSION_DENIED'])
const googleKeyTexts = ['api key not valid', 'api_key_invalid']

/** Google refuses a bad key with a 400, recognisable only by the error's status text or message. */
export function googleStatusError(status: number, body: string): AiError | undefined {
  if (isSuccess(status)) return undefined
  const error = errorObject(body)
  const message = textOf(error?.message) ?? `HTTP ${status}`
  const statusText = textOf(error?.status)
  const lowerBody = body.toLowerCase()
  const refusedKey =
    (statusText !== undefined && googleAuthStatuses.has(statusText)) || googleKeyTexts.some((text) => lowerBody.includes(text))
  return new AiError(refusedKey ? 'auth' : codeOfStatus(status), message, status)
}
