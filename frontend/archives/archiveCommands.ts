// The back end's archive command: the page never reaches the archive itself. The back
// end checks the path, caches good answers and spaces the requests it sends.
import { invoke } from '@/shell/platform/channel'

export type ArchivePath = '/1.1/records/search.json' | '/1.1/records/show.json'

/** Query pairs in the order they are sent; a name may repeat. */
export type QueryPairs = [name: string, value: string][]

export interface ArchiveRequest {
  path: ArchivePath
  query: QueryPairs
}

/** Any HTTP answer, also 3xx, 4xx and 5xx: judging the status is the caller's work. */
export interface CachedAnswer {
  status: number
  body: string
  /** Answered from the back end's cache without a request. */
  cached: boolean
}

/** Rejects with a `CommandError` whose kind is `host_refused`, `network` or `timeout`. */
export function archiveGet(request: ArchiveRequest): Promise<CachedAnswer> {
  return invoke<CachedAnswer>('archive_get', { request })
}
