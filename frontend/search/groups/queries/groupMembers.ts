// The persons of a group as the panel lists them: by display name in the language's order.
import { groupMemberIds } from '@/records/groups/queries'
import { getPersonSummaries, type PersonSummary } from '@/records/persons/queries/personSummaries'
import { chunked } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'

/** Summaries are fetched in slices of this many ids. */
const summarySlice = 400

export async function groupMembers(db: Pick<TreeDb, 'query'>, groupId: string, locale: string): Promise<PersonSummary[]> {
  const members: PersonSummary[] = []
  for (const slice of chunked(await groupMemberIds(db, groupId), summarySlice)) members.push(...(await getPersonSummaries(db, slice)))
  const collator = new Intl.Collator(locale)
  return members.sort((a, b) => collator.compare(a.displayName, b.displayName))
}
