// The branch record: reading it, the checks every branch action starts with, and
// the meta row that names the active branch.
import { readMeta } from '@/tree/keyValues'
import type { Row, SqlValue, Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { hasSyncColumns } from './changeLog'
import { BranchError } from './errors'

/** The main line: the branch every other one forks from. */
export const mainBranch = 'main'

export type BranchStatus = 'open' | 'review' | 'merged' | 'discarded'

export interface Branch {
  id: string
  name: string
  parentId: string | null
  forkedAtSeq: number | null
  createdAt: string
  note: string | null
  status: BranchStatus | string
  shared: boolean
  hubBranchId: string | null
  forkedAtHubSeq: number | null
  lastPulledHubSeq: number | null
  authorId: string | null
}

function orNull<T extends SqlValue>(value: T | undefined): T | null {
  return value === undefined || value === null ? null : value
}

function branchOfRow(row: Row): Branch {
  return {
    id: String(row.id),
    name: String(row.name),
    parentId: orNull(row.parent_branch_id) as string | null,
    forkedAtSeq: orNull(row.forked_at_seq) as number | null,
    createdAt: String(row.created_at),
    note: row.note === '' ? null : (orNull(row.note) as string | null),
    status: String(row.status),
    shared: row.shared === 1,
    hubBranchId: orNull(row.hub_branch_id) as string | null,
    forkedAtHubSeq: orNull(row.forked_at_hub_seq) as number | null,
    lastPulledHubSeq: orNull(row.last_pulled_hub_seq) as number | null,
    authorId: orNull(row.author_id) as string | null,
  }
}

export async function listBranches(db: Pick<TreeDb, 'query'>): Promise<Branch[]> {
  return (await db.query('SELECT * FROM branches ORDER BY created_at, id')).map(branchOfRow)
}

export async function getBranch(db: Pick<TreeDb, 'query'>, id: string): Promise<Branch | null> {
  const rows = await db.query('SELECT * FROM branches WHERE id = ?', [id])
  return rows[0] ? branchOfRow(rows[0]) : null
}

/** Open for work: still open, or put up for review. */
export function isBranchOpen(branch: Pick<Branch, 'status'>): boolean {
  return branch.status === 'open' || branch.status === 'review'
}

export async function requireBranch(db: Pick<TreeDb, 'query'>, id: string): Promise<Branch> {
  const branch = await getBranch(db, id)
  if (!branch) throw new BranchError('unknown', 'unknown branch')
  return branch
}

export function requireOpen(branch: Branch): void {
  if (!isBranchOpen(branch)) throw new BranchError('not_open', `branch "${branch.name}" is ${branch.status}`)
}

export function activeBranchStatement(id: string): Statement {
  return {
    sql: "INSERT INTO meta (key, value) VALUES ('active_branch', ?) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
    params: [id],
  }
}

/**
 * Refuses while the main line holds rows the hub has not settled: waiting to be
 * sent, refused, or taken by the hub after the last pull.
 */
export async function assertMainSynced(db: Pick<TreeDb, 'query'>): Promise<void> {
  if (!(await hasSyncColumns(db))) return
  const lastPulled = Number.parseInt((await readMeta(db, 'last_pulled_hub_seq')) ?? '0', 10) || 0
  const unsettled = await db.query(
    "SELECT 1 FROM changes WHERE branch_id = 'main' AND (" +
      "(sync_state = 'pending' AND undone = 0) OR sync_state IN ('rejected_rights', 'conflict') " +
      "OR (sync_state = 'synced' AND hub_seq > ?)) LIMIT 1",
    [lastPulled],
  )
  if (unsettled.length > 0) throw new BranchError('unsynced', 'synchronise with the hub first')
}
