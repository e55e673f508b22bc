// The failures of an online geocoding run, by kind, so the panel can word each one.

export type GeocodeErrorKind = 'refused' | 'timeout' | 'network' | 'rate_limited' | 'http' | 'parse'

export class GeocodeError extends Error {
  constructor(
    readonly kind: GeocodeErrorKind,
    message: string,
    readonly status?: number,
  ) {
    super(message)
    this.name = 'GeocodeError'
  }
}

/** The kind of a back-end text is the word before its first colon. */
export function toGeocodeError(error: unknown): GeocodeError {
  if (error instanceof GeocodeError) return error
  const message = error instanceof Error ? error.message : String(error)
  const word = message.split(':')[0].trim()
  const kind = word === 'timeout' ? 'timeout' : word === 'host_refused' || word === 'bad_query' ? 'refused' : 'network'
  return new GeocodeError(kind, message)
}
