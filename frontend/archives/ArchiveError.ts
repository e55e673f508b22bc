// The one failure of the archive road; the dialog shows the message key of its code.

export const archiveErrorCodes = ['bad_query', 'bad_response', 'rate_limited', 'unavailable', 'refused', 'timeout'] as const

export type ArchiveErrorCode = (typeof archiveErrorCodes)[number]

export class ArchiveError extends Error {
  override readonly name = 'ArchiveError'
  readonly code: ArchiveErrorCode
  /** `message` is a short developer text; users see the code's message key. */
  constructor(code: ArchiveErrorCode, message: string) {
    super(message)
    this.code = code
  }
}

/** The message key a user sees for any failure of a search or a record load. */
export function archiveErrorKey(failure: unknown): string {
  return `archive.errors.${failure instanceof ArchiveError ? failure.code : 'unavailable'}`
}
