// The names the kinship panel shows: a person's display name, else the shielded or
// unnamed text; a person not (yet) read shows an ellipsis.
import { personSummaries } from '@/records/persons/queries'
import type { TreeDb } from '@/tree/TreeDb'

/** One read names at most this many persons. */
export const namesPerRead = 400

export const unreadName = '…'

export async function kinshipNames(db: Pick<TreeDb, 'query'>, ids: readonly (string | null)[], texts: { shielded: string; untitled: string }): Promise<Map<string, string>> {
  const wanted = [...new Set(ids.filter((id): id is string => id !== null))].slice(0, namesPerRead)
  const found = await personSummaries(db, wanted)
  return new Map([...found].map(([id, summary]) => [id, summary.displayName || (summary.shielded ? texts.shielded : texts.untitled)]))
}
