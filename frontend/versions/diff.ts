// What differs between two moments of a branch, field by field, read from the change
// log: each changed row gives one line per changed column, or one line for a row that
// is new or gone. Nothing here writes.
import { parseRowKey } from '@/tree/rowKeys'
import type { Row, SqlValue } from '@/tree/sql'
import { keyWhereClause } from '@/tree/statements'
import { checkIdentifier } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from './branchRecord'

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

/** The person a row belongs to, from its column values; null when it belongs to none. */
export function personOfRow(table: string, values: Row): string | null {
  let column = personColumn[table]
  if (table === 'facts') column = values.owner_type === 'person' ? 'owner_id' : ''
  const id = column ? values[column] : null
  return typeof id === 'string' ? id : null
}

interface RowTrack {
  table: string
  rowId: string
  existedBefore: boolean
  existsAfter: boolean
  before: Row
  after: Row
  context: Row
}

interface RangeRow {
  table_name: string
  row_id: string
  op: string
  before_json: string | null
  after_json: string | null
}

function image(json: string | null): Row {
  return json ? (JSON.parse(json) as Row) : {}
}

/** One entry per changed row, in the order the rows were first changed. */
function trackRows(rows: readonly RangeRow[]): RowTrack[] {
  const tracks = new Map<string, RowTrack>()
  for (const row of rows) {
    if (row.op === 'bulk') continue
    const key = `${row.table_name}\u0000${row.row_id}`
    let track = tracks.get(key)
    if (!track) {
      track = { table: row.table_name, rowId: row.row_id, existedBefore: row.op !== 'insert', existsAfter: true, before: {}, after: {}, context: {} }
      tracks.set(key, track)
    }
    const before = image(row.before_json)
    const after = image(row.after_json)
    Object.assign(track.context, before, after)
    for (const [column, value] of Object.entries(before)) if (!(column in track.before)) track.before[column] = value
    Object.assign(track.after, after)
    track.existsAfter = row.op !== 'delete'
    if (row.op === 'delete') track.after = {}
  }
  return [...tracks.values()]
}

async function personOfTrack(db: Pick<TreeDb, 'query'>, track: RowTrack): Promise<string | null> {
  const named = personOfRow(track.table, track.context)
  if (named !== null || !track.existedBefore || !track.existsAfter) return named
  const current = await db.query(`SELECT * FROM ${checkIdentifier(track.table)} WHERE ${keyWhereClause(track.table)}`, parseRowKey(track.table, track.rowId))
  return current[0] ? personOfRow(track.table, current[0]) : null
}

function linesOfTrack(track: RowTrack, personId: string | null): DiffLine[] {
  const base = { table: track.table, rowId: track.rowId, personId }
  if (!track.existedBefore) return [{ ...base, kind: 'insert', field: null, before: null, after: track.after }]
  if (!track.existsAfter) return [{ ...base, kind: 'delete', field: null, before: track.before, after: null }]
  return Object.entries(track.after)
    .filter(([column, value]) => column in track.before && track.before[column] !== value)
    .map(([column, value]) => ({ ...base, kind: 'update', field: column, before: track.before[column], after: value }))
}

/** The lines between the moments `from` (excluded) and `to` (included) of the branch. */
export async function diffChanges(db: Pick<TreeDb, 'query'>, from: number, to: number, branchId = mainBranch): Promise<DiffLine[]> {
  if (from >= to) return []
  const rows = await db.query<RangeRow & Row>(
    'SELECT table_name, row_id, op, before_json, after_json FROM changes WHERE branch_id = ? AND seq > ? AND seq <= ? AND undone = 0 ORDER BY seq',
    [branchId, from, to],
  )
  const lines: DiffLine[] = []
  for (const track of trackRows(rows)) {
    if (!track.existedBefore && !track.existsAfter) continue
    lines.push(...linesOfTrack(track, await personOfTrack(db, track)))
  }
  return lines
}

/** The lines per person (null for lines without one), in the order each person first occurs. */
export function groupDiffByPerson(lines: readonly DiffLine[]): Map<string | null, DiffLine[]> {
  const groups = new Map<string | null, DiffLine[]>()
  for (const line of lines) {
    const group = groups.get(line.personId)
    if (group) group.push(line)
    else groups.set(line.personId, [line])
  }
  return groups
}

/** The newest sequence number of the whole log, over every branch; 0 for an empty log. */
export async function newestSeq(db: Pick<TreeDb, 'query'>): Promise<number> {
  const rows = await db.query('SELECT COALESCE(MAX(seq), 0) AS seq FROM changes')
  return Number(rows[0]?.seq ?? 0)
}
