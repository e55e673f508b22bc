import { runPersonQuery, type PersonQuery } from '@/search/personQuery'
import type { TreeDb } from '@/tree/TreeDb'

/** The stored query of a query group, parsed; null for every other group. */
function storedQuery(kind: unknown, queryJson: unknown): PersonQuery | null {
  return kind === 'query' && typeof queryJson === 'string' ? (JSON.parse(queryJson) as PersonQuery) : null
}

/** The persons of a group: a query group's current result, else its member rows; none for an unknown group. */
export async function groupMemberIds(db: Pick<TreeDb, 'query'>, groupId: string): Promise<string[]> {
  const [group] = await db.query('SELECT kind, query_json FROM groups WHERE id = ?', [groupId])
  if (!group) return []
  const query = storedQuery(group.kind, group.query_json)
  if (query) return runPersonQuery(db, query)
  const rows = await db.query<{ person_id: string }>('SELECT person_id FROM group_members WHERE group_id = ?', [groupId])
  return rows.map((row) => row.person_id)
}
