// The history list: one entry per command of a branch, newest first, optionally only
// the commands that touched or mention one person.
import { queryByIds } from '@/tree/idChunks'
import { containsPattern } from '@/tree/likePattern'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from './branchRecord'

export interface HistoryEntry {
  commandId: string
  label: string
  type: string
  ts: string
  firstSeq: number
  lastSeq: number
  changeCount: number
  undone: boolean
}

export interface HistoryOptions {
  branchId?: string
  limit?: number
  personId?: string | null
}

export const historyLimit = 500

interface EntryRow {
  commandId: string
  label: string
  type: string
  ts: string
  firstSeq: number
  lastSeq: number
  changeCount: number
  undone: number
  [column: string]: SqlValue
}

const entryColumns =
  'SELECT command_id AS commandId, MIN(command_label) AS label, MIN(command_type) AS type, MIN(ts) AS ts, ' +
  'MIN(seq) AS firstSeq, MAX(seq) AS lastSeq, COUNT(*) AS changeCount, MIN(undone) AS undone FROM changes'

// A command belongs to the person when one of its rows is the person's own row or an
// image names the person anywhere (a partner, a participant, a parent link).
const personFilter =
  "command_id IN (SELECT command_id FROM changes WHERE branch_id = ? AND (row_id = ? OR before_json LIKE ? ESCAPE '\\' OR after_json LIKE ? ESCAPE '\\'))"

const toEntry = (row: EntryRow): HistoryEntry => ({ ...row, undone: row.undone === 1 })

/**
 * The newest commands of the branch, newest first: read along the log from its end
 * (without the branch index, which would sort) until enough distinct commands are seen.
 */
async function newestCommandIds(db: Pick<TreeDb, 'query'>, branchId: string, limit: number): Promise<string[]> {
  for (let window = limit * 4; ; window *= 4) {
    const rows = await db.query('SELECT command_id FROM changes WHERE +branch_id = ? ORDER BY seq DESC LIMIT ?', [branchId, window])
    const ids = [...new Set(rows.map((row) => String(row.command_id)))]
    if (ids.length >= limit || rows.length < window) return ids.slice(0, limit)
  }
}

// Grouping the whole log costs a sort of every row; the newest commands are found
// first and only their rows are grouped.
export async function listHistory(db: Pick<TreeDb, 'query'>, options: HistoryOptions = {}): Promise<HistoryEntry[]> {
  const branchId = options.branchId ?? mainBranch
  const limit = options.limit ?? historyLimit
  const personId = options.personId ?? null
  if (personId !== null) {
    const pattern = containsPattern(personId)
    const rows = await db.query<EntryRow>(
      `${entryColumns} WHERE branch_id = ? AND ${personFilter} GROUP BY command_id ORDER BY lastSeq DESC LIMIT ?`,
      [branchId, branchId, personId, pattern, pattern, limit],
    )
    return rows.map(toEntry)
  }
  const ids = await newestCommandIds(db, branchId, limit)
  const rows = await queryByIds<EntryRow>(db, ids, (list) => `${entryColumns} WHERE +branch_id = ? AND command_id IN (${list}) GROUP BY command_id`, [branchId])
  return rows.sort((a, b) => b.lastSeq - a.lastSeq).map(toEntry)
}
