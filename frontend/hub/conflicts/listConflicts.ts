// The commands taken back as conflicts, field by field, for the review: what the
// command had before, what it made, and what the tree holds now.
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { changeImage } from '@/tree/replay'
import { mainBranch } from '@/versions/branchRecord'
import { RowCache } from '../merge/RowCache'
import { comparableFields, sameValue } from '../merge/valueComparison'
import { isSyncable } from '../syncTables'

export type ConflictKind = 'field' | 'exists' | 'edited' | 'deleted' | 'missing_ref'

export interface ConflictField {
  key: string
  table: string
  rowId: string
  field: string | null
  kind: ConflictKind
  base: unknown
  mine: unknown
  theirs: unknown
  personId: string | null
  canKeepMine: boolean
  conflicting: boolean
}

export interface ConflictEntry {
  commandId: string
  label: string
  ts: string
  fields: ConflictField[]
}

export type ConflictChoice = 'mine' | 'theirs'

export function defaultChoice(field: Pick<ConflictField, 'canKeepMine' | 'conflicting'>): ConflictChoice {
  return field.canKeepMine && !field.conflicting ? 'mine' : 'theirs'
}

/** The person a row belongs to, for showing whose data a conflict is about. */
export function personOfRow(table: string, row: Row | null): string | null {
  if (!row) return null
  if (table === 'persons') return String(row.id)
  if (typeof row.person_id === 'string') return row.person_id
  if (row.owner_type === 'person' && typeof row.owner_id === 'string') return row.owner_id
  if (table === 'relationships' && typeof row.person1_id === 'string') return row.person1_id
  return null
}

interface ConflictRow {
  command_id: string
  command_label: string
  ts: string
  table_name: string
  row_id: string
  op: string
  before_json: string | null
  after_json: string | null
}

export async function listConflicts(db: Pick<TreeDb, 'query'>, branchId: string = mainBranch): Promise<ConflictEntry[]> {
  const rows = await db.query<ConflictRow & Row>(
    "SELECT command_id, command_label, ts, table_name, row_id, op, before_json, after_json FROM changes WHERE branch_id = ? AND sync_state = 'conflict' ORDER BY seq",
    [branchId],
  )
  const cache = new RowCache(db)
  const entries = new Map<string, ConflictEntry>()
  for (const row of rows) {
    const entry = entries.get(row.command_id) ?? { commandId: row.command_id, label: row.command_label, ts: row.ts, fields: [] }
    entries.set(row.command_id, entry)
    const before = changeImage(row.before_json)
    const after = changeImage(row.after_json)
    const table = row.table_name
    if (!isSyncable(table, after ?? before)) continue
    const now = await cache.get(table, row.row_id)
    const person = personOfRow(table, now ?? after ?? before)
    const whole = (kind: ConflictKind, canKeepMine: boolean): ConflictField => ({
      key: `${row.command_id}|${table}|${row.row_id}|*`,
      table,
      rowId: row.row_id,
      field: null,
      kind,
      base: before,
      mine: after,
      theirs: now,
      personId: person,
      canKeepMine,
      conflicting: true,
    })
    if (row.op === 'delete') {
      if (now) entry.fields.push(whole('edited', true))
      continue
    }
    if (!now) {
      entry.fields.push(whole(row.op === 'insert' ? 'missing_ref' : 'deleted', false))
      continue
    }
    if (!after) continue
    for (const field of comparableFields(table, after)) {
      if (sameValue(after[field], now[field])) continue
      const base = row.op === 'insert' ? null : (before?.[field] ?? null)
      entry.fields.push({
        key: `${row.command_id}|${table}|${row.row_id}|${field}`,
        table,
        rowId: row.row_id,
        field,
        kind: row.op === 'insert' ? 'exists' : 'field',
        base,
        mine: after[field],
        theirs: now[field],
        personId: person,
        canKeepMine: true,
        conflicting: row.op === 'insert' || !sameValue(now[field], base),
      })
    }
  }
  return [...entries.values()]
}
