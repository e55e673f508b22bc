// Searching the archive and loading one full record, through the back end's cache.
import type { ArchiveQuery } from './archiveQuery'
import { archiveSearchParams } from './archiveQuery'
import type { ArchiveRecord, ArchiveSearchResult } from './archiveRecord'
import { archiveFetch } from './archiveFetch'
import type { ArchiveTransport } from './archiveTransport'
import { parseArchiveRecord } from './parseArchiveRecord'
import { parseArchiveSearch } from './parseArchiveSearch'

export async function searchArchive(transport: ArchiveTransport, query: ArchiveQuery): Promise<ArchiveSearchResult> {
  return parseArchiveSearch(await archiveFetch(transport, '/1.1/records/search.json', archiveSearchParams(query)))
}

/** A record without its archive's code cannot be loaded and is kept as the search gave it. */
export async function loadArchiveRecord(transport: ArchiveTransport, record: ArchiveRecord): Promise<ArchiveRecord> {
  if (record.full || !record.holderCode) return record
  const pairs: [string, string][] = [
    ['archive', record.holderCode],
    ['identifier', record.id],
    ['lang', 'nl'],
  ]
  return parseArchiveRecord(await archiveFetch(transport, '/1.1/records/show.json', pairs), record)
}
