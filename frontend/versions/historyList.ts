// The history list: one entry per command of a branch, newest first, optionally only
// the commands that touched or mention one person.
import { mainBranch } from '@/hub/syncColumns'
import { containsPattern } from '@/tree/likePattern'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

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

// A command belongs to the person when one of its rows is the person's own row or an
// image names the person anywhere (a partner, a participant, a parent link).
const personFilter =
  "AND command_id IN (SELECT command_id FROM changes WHERE branch_id = ? AND (row_id = ? OR before_json LIKE ? ESCAPE '\\' OR after_json LIKE ? ESCAPE '\\'))"

export async function listHistory(db: Pick<TreeDb, 'query'>, options: HistoryOptions = {}): Promise<HistoryEntry[]> {
  const branchId = options.branchId ?? mainBranch
  const personId = options.personId ?? null
  const filterParams: SqlValue[] = personId === null ? [] : [branchId, personId, containsPattern(personId), containsPattern(personId)]
  const rows = await db.query<EntryRow>(
    'SELECT command_id AS commandId, MIN(command_label) AS label, MIN(command_type) AS type, MIN(ts) AS ts, ' +
      'MIN(seq) AS firstSeq, MAX(seq) AS lastSeq, COUNT(*) AS changeCount, MIN(undone) AS undone ' +
      `FROM changes WHERE branch_id = ? ${personId === null ? '' : personFilter} ` +
      'GROUP BY command_id ORDER BY lastSeq DESC LIMIT ?',
    [branchId, ...filterParams, options.limit ?? historyLimit],
  )
  return rows.map((row) => ({ ...row, undone: row.undone === 1 }))
}
