// The list sorted by a vital date, birth place, sex, children or last change, read in the
// order of an index over the sort's key and the person id, so that a page or a position
// costs about its own rows rather than a sort of the whole tree. Equal keys go by
// ascending id in both directions, so each direction has its own index, walked forwards
// from the start of the list and backwards from its end. Word filters take the general
// path instead.
import type { VitalKind } from '@/records/facts/vitalTypes'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { FROM_END_BEYOND, pageFromEnd } from './pageFromEnd'
import { personFilter, vitalKeyColumn, type PersonListScope, type PersonSort, type PersonSortColumn } from './personListSource'

type Db = Pick<TreeDb, 'query'>

interface KeyedOrder {
  /** The table holding the key, with its alias. */
  from: string
  id: string
  key: string
  /** Compared without regard to case. */
  nocase?: true
  /** Persons without the key (NULL) come last in both directions. */
  missingLast?: true
}

// A vital date's key is the date of the person's first fact of the group; undated persons have NULL.
const dateOrder = (kind: VitalKind): KeyedOrder => ({ from: 'person_date_keys k', id: 'k.person_id', key: `k.${vitalKeyColumn[kind]}`, missingLast: true })

const keyedOrders: Partial<Record<PersonSortColumn, KeyedOrder>> = {
  birth: dateOrder('birth'),
  baptism: dateOrder('baptism'),
  death: dateOrder('death'),
  burial: dateOrder('burial'),
  birthPlace: { from: 'person_order_keys k', id: 'k.person_id', key: 'k.birth_place', nocase: true, missingLast: true },
  sex: { from: 'persons p', id: 'p.id', key: 'p.sex' },
  children: { from: 'person_order_keys k', id: 'k.person_id', key: 'k.child_count' },
  updated: { from: 'persons p', id: 'p.id', key: 'p.updated_at' },
}

/** The stored order of a sort, or null when it has none here. */
export function keyedOrderOf(sort: PersonSort | undefined): KeyedOrder | null {
  return (sort && keyedOrders[sort.column]) ?? null
}

const compared = (order: KeyedOrder) => `${order.key}${order.nocase ? ' COLLATE NOCASE' : ''}`

// Spelled as the indexes are, so that the planner walks them instead of sorting.
function orderBy(order: KeyedOrder, desc: boolean, backwards: boolean): string {
  const dir = (on: boolean) => (on ? 'DESC' : 'ASC')
  const missing = order.missingLast ? `(${order.key} IS NULL) ${dir(backwards)}, ` : ''
  return `ORDER BY ${missing}${compared(order)} ${dir(desc !== backwards)}, ${order.id} ${dir(backwards)}`
}

function source(order: KeyedOrder, scope: PersonListScope, condition = ''): { sql: string; params: SqlValue[] } {
  const { where, params } = personFilter(scope, order.id)
  const also = condition === '' ? '' : where === '' ? `WHERE ${condition}` : ` AND ${condition}`
  return { sql: `FROM ${order.from} ${where}${also}`, params }
}

async function countOf(db: Db, order: KeyedOrder, scope: PersonListScope, condition = '', params: SqlValue[] = []): Promise<number> {
  const from = source(order, scope, condition)
  const [row] = await db.query<{ n: number }>(`SELECT COUNT(*) AS n ${from.sql}`, [...from.params, ...params])
  return row?.n ?? 0
}

/** The ids of one page of the list in a stored order. */
export async function keyedOrderIds(db: Db, order: KeyedOrder, scope: PersonListScope, limit: number, offset: number, beyond = FROM_END_BEYOND): Promise<string[]> {
  const desc = scope.sort?.dir === 'desc'
  const from = source(order, scope)
  const picked = (backwards: boolean, page: { limit: number; offset: number }) =>
    db.query<{ id: string }>(`SELECT ${order.id} AS id ${from.sql} ${orderBy(order, desc, backwards)} LIMIT ? OFFSET ?`, [...from.params, page.limit, page.offset])
  if (offset >= beyond) {
    const backwards = pageFromEnd(await countOf(db, order, scope), limit, offset)
    if (backwards) return (await picked(true, backwards)).map((row) => row.id).reverse()
  }
  return (await picked(false, { limit, offset })).map((row) => row.id)
}

/** The 0-based place of the person in the list in a stored order, or -1. */
export async function keyedOrderPosition(db: Db, order: KeyedOrder, personId: string, scope: PersonListScope): Promise<number> {
  const listed = source(order, scope, `${order.id} = ?`)
  const [own] = await db.query<{ key: SqlValue }>(`SELECT ${order.key} AS key ${listed.sql}`, [...listed.params, personId])
  if (!own) return -1
  // Each count is one range of an index: the keys before the own one, then the same key with a smaller id.
  const present = order.missingLast ? `(${order.key} IS NULL) = 0 AND ` : ''
  if (own.key === null) {
    // The key's own test as well, so that the ids are a range of the index after its missing keys.
    const [keyed, missingBefore] = await Promise.all([
      countOf(db, order, scope, `(${order.key} IS NULL) = 0`),
      countOf(db, order, scope, `(${order.key} IS NULL) = 1 AND ${order.key} IS NULL AND ${order.id} < ?`, [personId]),
    ])
    return keyed + missingBefore
  }
  const before = scope.sort?.dir === 'desc' ? '>' : '<'
  const [earlier, same] = await Promise.all([
    countOf(db, order, scope, `${present}${compared(order)} ${before} ?`, [own.key]),
    countOf(db, order, scope, `${present}${compared(order)} = ? AND ${order.id} < ?`, [own.key, personId]),
  ])
  return earlier + same
}
