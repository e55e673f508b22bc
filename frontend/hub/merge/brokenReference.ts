// Whether replaying a local command over the merged tree would leave a row pointing
// at nothing: a written reference whose target is gone, or a deleted row that
// something still points at.
import { rowKeyOf } from '@/tree/rowKeys'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { referencedTable, referenceRules, referencingTypes, type ReferenceRule } from '../referenceRules'
import type { RowCache } from './RowCache'

export interface WrittenRow {
  table: string
  rowId: string
  columns: readonly string[]
}

export interface DeletedRow {
  table: string
  id: string
}

async function danglingWrite(cache: RowCache, written: WrittenRow): Promise<boolean> {
  const row = await cache.get(written.table, written.rowId)
  if (!row) return false
  for (const rule of referenceRules) {
    if (rule.table !== written.table) continue
    if (!written.columns.includes(rule.column) && !(rule.typeColumn && written.columns.includes(rule.typeColumn))) continue
    const target = referencedTable(rule, row)
    if (target && !(await cache.get(target, String(row[rule.column])))) return true
  }
  return false
}

const pointsAt = (rule: ReferenceRule, row: Row | null, deleted: DeletedRow) =>
  row !== null && referencedTable(rule, row) === deleted.table && String(row[rule.column]) === deleted.id

async function stillReferred(db: Pick<TreeDb, 'query'>, cache: RowCache, deleted: DeletedRow): Promise<boolean> {
  for (const rule of referenceRules) {
    const types = referencingTypes(rule, deleted.table)
    if (types === null) continue
    // The rule's names are the program's own, never a hub's.
    const typeCondition = rule.typeColumn ? ` AND ${rule.typeColumn} IN (${types.map(() => '?').join(', ')})` : ''
    const stored = await db.query(`SELECT * FROM ${rule.table} WHERE ${rule.column} = ?${typeCondition}`, [deleted.id, ...types])
    for (const row of stored) if (pointsAt(rule, await cache.get(rule.table, rowKeyOf(rule.table, row)), deleted)) return true
    if (cache.known(rule.table).some((row) => pointsAt(rule, row, deleted))) return true
  }
  return false
}

export async function brokenReference(
  db: Pick<TreeDb, 'query'>,
  cache: RowCache,
  written: readonly WrittenRow[],
  deleted: readonly DeletedRow[],
): Promise<boolean> {
  for (const row of written) if (await danglingWrite(cache, row)) return true
  for (const row of deleted) if (await stillReferred(db, cache, row)) return true
  return false
}
