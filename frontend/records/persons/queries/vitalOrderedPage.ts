// The list sorted by a vital date, read from the facts in date order, so that a page
// costs about its own rows rather than the whole tree. A person's key is the date of
// the first fact of the group; persons without such a date follow the dated ones in
// id order, in both directions. Word filters take the general path instead.
import type { VitalKind } from '@/records/facts/vitalTypes'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { firstVitalFact, vitalTagList, type PersonListScope } from './personListSource'

type Db = Pick<TreeDb, 'query'>

interface Source {
  sql: string
  params: SqlValue[]
}

const groupIds = (scope: PersonListScope, column: string): Source =>
  scope.ids === undefined ? { sql: '', params: [] } : { sql: `AND ${column} IN (SELECT value FROM json_each(?))`, params: [JSON.stringify(scope.ids)] }

// Births and deaths have a date index of their own (its condition repeated word for word,
// so the planner may use it); the groups of several types walk the index of all dates.
const ownDateIndex: Partial<Record<VitalKind, { index: string; type: string }>> = {
  birth: { index: 'idx_facts_birth_sort', type: "f.type = 'BIRT'" },
  death: { index: 'idx_facts_death_sort', type: "f.type = 'DEAT'" },
}

// Walking a date index serves the whole tree; a group's few members are better
// found through their own facts, which the planner picks when left free.
function datedSource(kind: VitalKind, scope: PersonListScope, condition = ''): Source {
  const ids = groupIds(scope, 'f.owner_id')
  const own = ownDateIndex[kind]
  const index = own?.index ?? 'idx_facts_sort'
  const facts = scope.ids === undefined ? `facts f INDEXED BY ${index}` : 'facts f'
  const type = own?.type ?? `f.type IN (${vitalTagList(kind)})`
  return {
    sql:
      `SELECT f.owner_id AS id FROM ${facts} WHERE f.sort_date IS NOT NULL ${condition} AND ${type} AND f.owner_type = 'person' ` +
      `${ids.sql} AND f.id = (${firstVitalFact(kind, 'f.owner_id')})`,
    params: ids.params,
  }
}

function undatedSource(kind: VitalKind, scope: PersonListScope, condition = ''): Source {
  const ids = groupIds(scope, 'p.id')
  return {
    sql: `SELECT p.id FROM persons p WHERE (SELECT fk.sort_date FROM facts fk WHERE fk.id = (${firstVitalFact(kind, 'p.id')})) IS NULL ${condition} ${ids.sql}`,
    params: ids.params,
  }
}

async function countOf(db: Db, source: Source, params: SqlValue[] = []): Promise<number> {
  const [row] = await db.query<{ n: number }>(`SELECT COUNT(*) AS n FROM (${source.sql})`, [...params, ...source.params])
  return row?.n ?? 0
}

/** The ids of one page of the list in the order of a vital date. */
export async function vitalOrderedIds(db: Db, kind: VitalKind, scope: PersonListScope, limit: number, offset: number): Promise<string[]> {
  const dir = scope.sort?.dir === 'desc' ? 'DESC' : 'ASC'
  const datedSql = datedSource(kind, scope)
  const dated = await db.query<{ id: string }>(`${datedSql.sql} ORDER BY f.sort_date ${dir}, f.owner_id LIMIT ? OFFSET ?`, [...datedSql.params, limit, offset])
  if (dated.length === limit) return dated.map((row) => row.id)
  // The page reaches past the last dated person into the undated ones.
  const datedTotal = dated.length > 0 ? offset + dated.length : await countOf(db, datedSql)
  const undatedSql = undatedSource(kind, scope)
  const undated = await db.query<{ id: string }>(`${undatedSql.sql} ORDER BY p.id LIMIT ? OFFSET ?`, [
    ...undatedSql.params,
    limit - dated.length,
    Math.max(0, offset - datedTotal),
  ])
  return [...dated, ...undated].map((row) => row.id)
}

/** The 0-based place of the person in the list in the order of a vital date, or -1. */
export async function vitalOrderedPosition(db: Db, personId: string, kind: VitalKind, scope: PersonListScope): Promise<number> {
  if (scope.ids !== undefined && !scope.ids.includes(personId)) return -1
  const [own] = await db.query<{ k: number | null }>(
    `SELECT (SELECT fk.sort_date FROM facts fk WHERE fk.id = (${firstVitalFact(kind, 'p.id')})) AS k FROM persons p WHERE p.id = ?`,
    [personId],
  )
  if (!own) return -1
  if (own.k !== null) {
    // Earlier dates, then the same date with a smaller id; the date bound keeps to a range of the index.
    const [bound, earlier] = scope.sort?.dir === 'desc' ? ['>=', '>'] : ['<=', '<']
    const before = `AND f.sort_date ${bound} ? AND (f.sort_date ${earlier} ? OR f.owner_id < ?)`
    return countOf(db, datedSource(kind, scope, before), [own.k, own.k, personId])
  }
  return (await countOf(db, datedSource(kind, scope))) + (await countOf(db, undatedSource(kind, scope, 'AND p.id < ?'), [personId]))
}
