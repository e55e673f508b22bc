// One request on the archive road, with every failure turned into an `ArchiveError`.
import type { ArchivePath, QueryPairs } from './archiveCommands'
import { ArchiveError, type ArchiveErrorCode } from './ArchiveError'
import type { ArchiveTransport } from './archiveTransport'

export function checkArchiveStatus(status: number): void {
  if (status === 200) return
  if (status === 429) throw new ArchiveError('rate_limited', 'the archive asks us to slow down (HTTP 429)')
  if (status === 400) throw new ArchiveError('bad_query', 'the archive refused the query (HTTP 400)')
  throw new ArchiveError('unavailable', `the archive answered HTTP ${status}`)
}

/** The kind word of a back-end error text decides the code; the text is kept as the message. */
function transportFailure(failure: unknown): ArchiveError {
  if (failure instanceof ArchiveError) return failure
  const text = failure instanceof Error ? failure.message : String(failure)
  const colon = text.indexOf(':')
  const kind = colon < 0 ? '' : text.slice(0, colon).trim()
  const code: ArchiveErrorCode = kind === 'host_refused' ? 'refused' : kind === 'timeout' ? 'timeout' : 'unavailable'
  return new ArchiveError(code, text)
}

/** The answer's text after a good status. */
export async function archiveFetch(transport: ArchiveTransport, path: ArchivePath, pairs: QueryPairs): Promise<string> {
  let answer: { status: number; body: string }
  try {
    answer = await transport.get(path, pairs)
  } catch (failure) {
    throw transportFailure(failure)
  }
  checkArchiveStatus(answer.status)
  if (typeof answer.body !== 'string') throw new ArchiveError('bad_response', 'unexpected answer from the archive')
  return answer.body
}
