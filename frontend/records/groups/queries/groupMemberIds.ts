import { runQuery } from '@/records/personQueries/personQuery'
import { InvalidQueryError } from '@/records/personQueries/validateQuery'
import type { TreeDb } from '@/tree/TreeDb'
import { storedQuery } from '../storedQuery'

/**
 * The persons of a group: a query group's current result, else its member rows; none for an
 * unknown group. A stored query that does not pass the check runs nothing and is refused.
 */
export async function groupMemberIds(db: Pick<TreeDb, 'query'>, groupId: string): Promise<string[]> {
  const [group] = await db.query('SELECT kind, query_json FROM groups WHERE id = ?', [groupId])
  if (!group) return []
  const query = storedQuery(group.kind, group.query_json)
  if (query && !query.ok) throw new InvalidQueryError(query.problems)
  if (query) return runQuery(db, query.ast)
  const rows = await db.query<{ person_id: string }>('SELECT person_id FROM group_members WHERE group_id = ?', [groupId])
  return rows.map((row) => row.person_id)
}
