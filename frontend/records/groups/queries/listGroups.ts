import { runPersonQuery, type PersonQuery } from '@/search/personQuery'
import type { TreeDb } from '@/tree/TreeDb'

export interface GroupView {
  id: string
  name: string
  kind: string
  query: PersonQuery | null
  color: string | null
  count: number
}

interface GroupRow {
  id: string
  name: string
  kind: string
  query_json: string | null
  color: string | null
  members: number
  [column: string]: string | number | null
}

/** Every group with its number of persons, by name; a query group is counted by running its query. */
export async function listGroups(db: Pick<TreeDb, 'query'>): Promise<GroupView[]> {
  const rows = await db.query<GroupRow>(
    'SELECT g.id, g.name, g.kind, g.query_json, g.color, (SELECT COUNT(*) FROM group_members m WHERE m.group_id = g.id) AS members ' +
      'FROM groups g ORDER BY lower(g.name), g.id',
  )
  const views: GroupView[] = []
  for (const row of rows) {
    const query = row.query_json === null ? null : (JSON.parse(row.query_json) as PersonQuery)
    const count = row.kind === 'query' && query ? (await runPersonQuery(db, query)).length : row.members
    views.push({ id: row.id, name: row.name, kind: row.kind, query, color: row.color, count })
  }
  return views
}

/** Id and name of every group, by name as stored. */
export function listGroupNames(db: Pick<TreeDb, 'query'>): Promise<{ id: string; name: string }[]> {
  return db.query<{ id: string; name: string }>('SELECT id, name FROM groups ORDER BY name, id')
}
