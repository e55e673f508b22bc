import { countQuery, type PersonQuery } from '@/records/personQueries/personQuery'
import { InvalidQueryError } from '@/records/personQueries/validateQuery'
import type { TreeDb } from '@/tree/TreeDb'
import { storedQuery } from '../storedQuery'

export interface GroupView {
  id: string
  name: string
  kind: string
  query: PersonQuery | null
  color: string | null
  count: number
  /** Why a query group's stored query is not run (it then counts 0); absent for every other group. */
  problems?: string[]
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

/**
 * Every group with its number of persons, by name; a query group is counted by running its
 * query. A stored query that fails its check, itself or through a group it names, is not
 * run: the group counts 0 and says why.
 */
export async function listGroups(db: Pick<TreeDb, 'query'>): Promise<GroupView[]> {
  const rows = await db.query<GroupRow>(
    'SELECT g.id, g.name, g.kind, g.query_json, g.color, (SELECT COUNT(*) FROM group_members m WHERE m.group_id = g.id) AS members ' +
      'FROM groups g ORDER BY lower(g.name), g.id',
  )
  const views: GroupView[] = []
  for (const row of rows) {
    const base = { id: row.id, name: row.name, kind: row.kind, color: row.color }
    const stored = storedQuery(row.kind, row.query_json)
    if (!stored) views.push({ ...base, query: null, count: row.members })
    else if (!stored.ok) views.push({ ...base, query: null, count: 0, problems: stored.problems })
    else views.push({ ...base, query: stored.ast, ...(await queryCount(db, stored.ast)) })
  }
  return views
}

async function queryCount(db: Pick<TreeDb, 'query'>, query: PersonQuery): Promise<{ count: number; problems?: string[] }> {
  try {
    return { count: await countQuery(db, query) }
  } catch (error) {
    if (error instanceof InvalidQueryError) return { count: 0, problems: error.problems }
    throw error
  }
}

/** Id and name of every group, by name as stored. */
export function listGroupNames(db: Pick<TreeDb, 'query'>): Promise<{ id: string; name: string }[]> {
  return db.query<{ id: string; name: string }>('SELECT id, name FROM groups ORDER BY name, id')
}
