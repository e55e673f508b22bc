// The persons of a group as the panel lists them: by display name in the language's order.
import { groupMemberIds } from '@/records/groups/queries'
import { getPersonSummaries, type PersonSummary } from '@/records/persons/queries/personSummaries'
import type { TreeDb } from '@/tree/TreeDb'

export async function groupMembers(db: Pick<TreeDb, 'query'>, groupId: string, locale: string): Promise<PersonSummary[]> {
  const members = await getPersonSummaries(db, await groupMemberIds(db, groupId))
  const collator = new Intl.Collator(locale)
  return members.sort((a, b) => collator.compare(a.displayName, b.displayName))
}
