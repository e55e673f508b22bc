// Lays one local command again over the merged tree, row by row, as long as each
// row still fits; a command that no longer fits leaves the cache as it was.
import { changeImage } from '@/tree/replay'
import { keyColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import type { ChangeLogRow } from '@/versions/changeLog'
import { linkTables } from '../syncTables'
import { brokenReference, type DeletedRow, type WrittenRow } from './brokenReference'
import type { RowCache } from './RowCache'
import { takenByAnother } from './uniqueTwins'
import { editedConflict, fieldConflict } from './valueComparison'

export interface ReplayOutcome {
  ok: boolean
  /** The `seq` of each row left out because its effect is already there. */
  skip: number[]
}

type RowOutcome = 'applied' | 'skipped' | 'failed'

interface Written {
  written: WrittenRow[]
  deleted: DeletedRow[]
}

async function replayRow(db: Pick<TreeDb, 'query'>, cache: RowCache, change: ChangeLogRow, notes: Written): Promise<RowOutcome> {
  const table = change.table_name
  const rowId = change.row_id
  const before = changeImage(change.before_json)
  const after = changeImage(change.after_json)
  const current = await cache.get(table, rowId)
  if (change.op === 'insert') {
    if (!after) return 'failed'
    if (current) return linkTables.includes(table) ? 'skipped' : 'failed'
    if (await takenByAnother(db, cache, table, after)) return 'skipped'
    await cache.set(table, rowId, after)
    notes.written.push({ table, rowId, columns: Object.keys(after) })
    return 'applied'
  }
  if (change.op === 'update') {
    if (!current || !before || !after || fieldConflict(table, rowId, before, after, current)) return 'failed'
    await cache.set(table, rowId, { ...current, ...after })
    notes.written.push({ table, rowId, columns: Object.keys(after) })
    return 'applied'
  }
  if (change.op === 'delete') {
    if (!current) return 'skipped'
    if (!before || editedConflict(table, rowId, before, current)) return 'failed'
    await cache.set(table, rowId, null)
    if (keyColumns(table).length === 1) notes.deleted.push({ table, id: rowId })
    return 'applied'
  }
  return 'skipped'
}

export async function replayCommand(db: Pick<TreeDb, 'query'>, cache: RowCache, rows: readonly ChangeLogRow[]): Promise<ReplayOutcome> {
  cache.begin()
  const skip: number[] = []
  const notes: Written = { written: [], deleted: [] }
  let ok = true
  for (const change of rows) {
    if (change.op === 'bulk') continue
    const outcome = await replayRow(db, cache, change, notes)
    if (outcome === 'failed') {
      ok = false
      break
    }
    if (outcome === 'skipped') skip.push(change.seq)
  }
  if (ok && (await brokenReference(db, cache, notes.written, notes.deleted))) ok = false
  if (ok) cache.commit()
  else cache.rollback()
  return { ok, skip }
}
