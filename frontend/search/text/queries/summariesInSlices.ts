// Person summaries for the persons a search found, fetched a slice at a time so one
// read never holds thousands of ids.
import { personSummaries, type PersonSummary } from '@/records/persons/queries/personSummaries'
import { chunked } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'

const summarySlice = 400

/** The summaries of the distinct ids, by id; ids of no person are absent. */
export async function summariesInSlices(db: Pick<TreeDb, 'query'>, ids: readonly (string | null)[]): Promise<Map<string, PersonSummary>> {
  const wanted = [...new Set(ids.filter((id): id is string => id !== null))]
  const found = new Map<string, PersonSummary>()
  for (const slice of chunked(wanted, summarySlice)) for (const [id, summary] of await personSummaries(db, slice)) found.set(id, summary)
  return found
}
