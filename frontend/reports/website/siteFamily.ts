// The tree's links the website needs beside the person view: every parent link and every
// couple, read whole once (as arrays of values when the handle can, the shorter answer).
import type { SqlValue } from '@/tree/sql'
import type { ViewDb } from '../view/viewQueries'
import type { Family } from './personPage'

async function rowsOf(db: ViewDb, sql: string, columns: readonly string[]): Promise<SqlValue[][]> {
  if (db.queryRows) return db.queryRows(sql)
  return (await db.query(sql)).map((row) => columns.map((column) => row[column] ?? null))
}

function append(map: Map<string, string[]>, key: string, value: string): void {
  const list = map.get(key)
  if (list) list.push(value)
  else map.set(key, [value])
}

/** Parents of each child and children of each parent, in child order. */
export async function readFamily(db: ViewDb): Promise<Family> {
  const rows = await rowsOf(db, 'SELECT child_id, parent_id FROM parent_child ORDER BY child_order, id', ['child_id', 'parent_id'])
  const family: Family = { parents: new Map(), children: new Map() }
  for (const [child, parent] of rows) {
    if (typeof child !== 'string' || typeof parent !== 'string') continue
    append(family.parents, child, parent)
    append(family.children, parent, child)
  }
  return family
}

/** The two partners of every relationship, in the order the tree gives them. */
export async function readCouples(db: ViewDb): Promise<[string | null, string | null][]> {
  const rows = await rowsOf(db, 'SELECT person1_id, person2_id FROM relationships', ['person1_id', 'person2_id'])
  const idOf = (value: SqlValue) => (typeof value === 'string' ? value : null)
  return rows.map(([one, two]) => [idOf(one), idOf(two)])
}
