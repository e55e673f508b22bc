// The difference between two moments of a branch, field by field: rows added,
// rows removed and columns changed, each tied to the person it concerns.
import { parseRowKey } from '@/tree/rowKeys'
import type { Row, SqlValue } from '@/tree/sql'
import { keyWhereClause } from '@/tree/statements'
import { checkIdentifier } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'

export type DiffKind = 'insert' | 'delete' | 'update'

export interface DiffLine {
  table: string
  rowId: string
  personId: string | null
  kind: DiffKind
  field: string | null
  before: SqlValue | Row | null
  after: SqlValue | Row | null
}

/** The end of every log: the moment "now" when compared with. */
export const endOfLog = Number.MAX_SAFE_INTEGER

const personColumn: Record<string, string> = {
  persons: 'id',
  names: 'person_id',
  person_religions: 'person_id',
  todos: 'person_id',
  group_members: 'person_id',
  parent_child: 'child_id',
}

export function personOfRow(table: string, values: Row): string | null {
  let value: SqlValue | undefined
  if (table === 'facts') value = values.owner_type === 'person' ? values.owner_id : null
  else if (Object.hasOwn(personColumn, table)) value = values[personColumn[table]]
  return typeof value === 'string' ? value : null
}

interface RowEntry {
  table: string
  rowId: string
  existedBefore: boolean
  existsAfter: boolean
  before: Row
  after: Row
  context: Row
}

interface DiffSource {
  table_name: string
  row_id: string
  op: string
  before_json: string | null
  after_json: string | null
}

function image(json: string | null): Row {
  return json ? (JSON.parse(json) as Row) : {}
}

function gather(rows: readonly DiffSource[]): RowEntry[] {
  const entries = new Map<string, RowEntry>()
  for (const change of rows) {
    if (change.op === 'bulk') continue
    const key = `${change.table_name}\u0000${change.row_id}`
    let entry = entries.get(key)
    if (!entry) {
      entry = {
        table: change.table_name,
        rowId: change.row_id,
        existedBefore: change.op !== 'insert',
        existsAfter: true,
        before: {},
        after: {},
        context: {},
      }
      entries.set(key, entry)
    }
    const before = image(change.before_json)
    const after = image(change.after_json)
    Object.assign(entry.context, before, after)
    for (const [column, value] of Object.entries(before)) if (!(column in entry.before)) entry.before[column] = value
    Object.assign(entry.after, after)
    entry.existsAfter = change.op !== 'delete'
    if (change.op === 'delete') entry.after = {}
  }
  return [...entries.values()]
}

async function currentRow(db: Pick<TreeDb, 'query'>, table: string, rowId: string): Promise<Row | null> {
  checkIdentifier(table)
  const rows = await db.query(`SELECT * FROM ${table} WHERE ${keyWhereClause(table)}`, parseRowKey(table, rowId))
  return rows[0] ?? null
}

async function personOfEntry(db: Pick<TreeDb, 'query'>, entry: RowEntry): Promise<string | null> {
  const named = personOfRow(entry.table, entry.context)
  if (named !== null || !entry.existedBefore || !entry.existsAfter) return named
  const current = await currentRow(db, entry.table, entry.rowId)
  return current ? personOfRow(entry.table, current) : null
}

function linesOf(entry: RowEntry, personId: string | null): DiffLine[] {
  const { table, rowId } = entry
  if (!entry.existedBefore && !entry.existsAfter) return []
  if (!entry.existedBefore) return [{ table, rowId, personId, kind: 'insert', field: null, before: null, after: entry.after }]
  if (!entry.existsAfter) return [{ table, rowId, personId, kind: 'delete', field: null, before: entry.before, after: null }]
  return Object.entries(entry.after)
    .filter(([column, value]) => column in entry.before && entry.before[column] !== value)
    .map(([column, value]) => ({ table, rowId, personId, kind: 'update', field: column, before: entry.before[column], after: value }))
}

/** The lines between two moments of the branch; nothing when the first is not before the second. */
export async function diffChanges(db: Pick<TreeDb, 'query'>, from: number, to: number, branchId = 'main'): Promise<DiffLine[]> {
  if (from >= to) return []
  const rows = await db.query<DiffSource & Row>(
    'SELECT table_name, row_id, op, before_json, after_json FROM changes ' +
      'WHERE branch_id = ? AND seq > ? AND seq <= ? AND undone = 0 ORDER BY seq ASC',
    [branchId, from, to],
  )
  const lines: DiffLine[] = []
  for (const entry of gather(rows)) lines.push(...linesOf(entry, await personOfEntry(db, entry)))
  return lines
}
