// The persons most recently edited on the active branch, found in the change log:
// undone changes and bulk imports do not count.
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { readActiveBranch } from '@/versions/activeBranch'
import { getPersonSummaries, type PersonSummary } from './personSummaries'

export interface RecentPerson extends PersonSummary {
  editedAt: string
}

const changesRead = 3_000
const lookupChunk = 400

/** The column of each table that names the person a row is about. */
const personColumn: Record<string, string> = {
  persons: 'id',
  names: 'person_id',
  person_religions: 'person_id',
  todos: 'person_id',
  parent_child: 'child_id',
  facts: 'owner_id',
}
const tables = Object.keys(personColumn)

function personOfRow(table: string, row: Row): string | null {
  if (table === 'facts' && row.owner_type !== 'person') return null
  const id = row[personColumn[table]]
  return typeof id === 'string' ? id : null
}

function image(json: unknown): Row {
  if (typeof json !== 'string') return {}
  try {
    const parsed: unknown = JSON.parse(json)
    return parsed && typeof parsed === 'object' ? (parsed as Row) : {}
  } catch {
    return {}
  }
}

export async function recentlyEditedPersons(db: Pick<TreeDb, 'query'>, limit = 50): Promise<RecentPerson[]> {
  const branch = await readActiveBranch(db)
  const changes = await db.query(
    `SELECT table_name, row_id, before_json, after_json, ts FROM changes WHERE branch_id = ? AND undone = 0 AND op <> 'bulk' ` +
      `AND table_name IN (${tables.map(() => '?').join(', ')}) ORDER BY seq DESC LIMIT ?`,
    [branch, ...tables, changesRead],
  )
  const found = changes.map((change) => personOfRow(String(change.table_name), { ...image(change.before_json), ...image(change.after_json) }))
  // An update's images hold only what changed: look the rest up as the rows are now.
  const missing = new Map<string, Set<string>>()
  changes.forEach((change, i) => {
    if (found[i] !== null) return
    const table = String(change.table_name)
    if (!missing.has(table)) missing.set(table, new Set())
    missing.get(table)?.add(String(change.row_id))
  })
  const current = new Map<string, string | null>()
  for (const [table, ids] of missing) {
    const rows = await chunkedRows(db, table, [...ids])
    for (const row of rows) current.set(`${table}\u0000${String(row.id)}`, personOfRow(table, row))
  }
  const editedAt = new Map<string, string>()
  changes.forEach((change, i) => {
    const person = found[i] ?? current.get(`${String(change.table_name)}\u0000${String(change.row_id)}`) ?? null
    if (person !== null && !editedAt.has(person)) editedAt.set(person, String(change.ts))
  })
  const candidates = [...editedAt.keys()].slice(0, 2 * limit)
  const summaries = await getPersonSummaries(db, candidates)
  return summaries.slice(0, limit).map((summary) => ({ ...summary, editedAt: editedAt.get(summary.id) ?? '' }))
}

// Table names come from the fixed list above, never from the log's text.
function chunkedRows(db: Pick<TreeDb, 'query'>, table: string, ids: string[]): Promise<Row[]> {
  const known = tables.find((name) => name === table)
  if (!known) return Promise.resolve([])
  return queryByIds(db, ids, (list) => `SELECT * FROM ${known} WHERE id IN (${list})`)
}
