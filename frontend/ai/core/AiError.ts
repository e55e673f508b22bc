// The one error type of AI requests: a code the interface turns into a message,
// and the HTTP status when a provider answered with one.

export const aiErrorCodes = [
  'disabled',
  'no_key',
  'auth',
  'rate_limit',
  'server',
  'timeout',
  'network',
  'truncated',
  'bad_request',
  'bad_response',
  'host_refused',
  'keychain',
  'budget',
  'cli_missing',
  'cli_login',
] as const

export type AiErrorCode = (typeof aiErrorCodes)[number]

export class AiError extends Error {
  override readonly name = 'AiError'

  constructor(
    readonly code: AiErrorCode,
    message?: string,
    readonly status?: number,
  ) {
    super(message || code)
  }

  /** Worth sending again after a pause: the provider was busy or broken, not the request wrong. */
  get retryable(): boolean {
    return this.code === 'rate_limit' || this.code === 'server'
  }
}

/** The kind words the back end puts before a colon in a failure text of an AI command. */
const backendKinds: ReadonlySet<AiErrorCode> = new Set<AiErrorCode>([
  'no_key',
  'timeout',
  'network',
  'host_refused',
  'keychain',
  'rate_limit',
  'server',
  'bad_request',
  'bad_response',
  'cli_missing',
  'cli_login',
])

/**
 * The AI error of a failed back-end call, from its "kind: message" text. A text of
 * an unknown kind counts as a failed connection: the request did not get through.
 */
export function aiErrorFromText(text: string): AiError {
  const colon = text.indexOf(':')
  const kind = (colon < 0 ? text : text.slice(0, colon)).trim() as AiErrorCode
  return new AiError(backendKinds.has(kind) ? kind : 'network', text)
}
