// One archive search as the dialog holds it, and the query pairs of the search path.
import { ArchiveError } from './ArchiveError'
import type { QueryPairs } from './archiveCommands'

export interface ArchiveQuery {
  name: string
  yearFrom: number | null
  yearTo: number | null
  /** The event place to narrow the search to. */
  place?: string
  /** Results per page: 20 when absent, kept within 1..100. */
  limit?: number
  /** Index of the first result: 0 when absent, kept within 0..10,000. */
  start?: number
}

function clamp(value: number | undefined, fallback: number, low: number, high: number): number {
  const whole = value === undefined || !Number.isFinite(value) ? fallback : Math.trunc(value)
  return Math.min(high, Math.max(low, whole))
}

/** "&" would split the archive's own name syntax, so it is sent as a blank. */
export function archiveSearchName(name: string): string {
  return name.replaceAll('&', ' ').replace(/\s+/g, ' ').trim()
}

function period(from: number | null, to: number | null): string | null {
  if (from !== null && to !== null) return from === to ? String(from) : `${Math.min(from, to)}-${Math.max(from, to)}`
  const one = from ?? to
  return one === null ? null : String(one)
}

export function archiveSearchParams(query: ArchiveQuery): QueryPairs {
  const name = archiveSearchName(query.name)
  if (!name) throw new ArchiveError('bad_query', 'a search needs a name')
  const years = period(query.yearFrom, query.yearTo)
  const pairs: QueryPairs = [
    ['name', years === null ? name : `${name} ${years}`],
    ['number_show', String(clamp(query.limit, 20, 1, 100))],
    ['start', String(clamp(query.start, 0, 0, 10_000))],
    ['lang', 'nl'],
  ]
  const place = query.place?.trim()
  if (place) pairs.push(['eventplace', place])
  return pairs
}
