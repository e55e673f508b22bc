// The one object through which the archive module reaches the back end, so tests can
// stand in for it.
import { archiveGet, type ArchivePath, type QueryPairs } from './archiveCommands'

export interface ArchiveTransport {
  /** Rejects with an error whose message is the back end's error text. */
  get(path: ArchivePath, query: QueryPairs): Promise<{ status: number; body: string }>
}

export const archiveTransport: ArchiveTransport = {
  get: (path, query) => archiveGet({ path, query }),
}
