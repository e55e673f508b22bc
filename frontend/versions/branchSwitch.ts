// Switching branches: the database holds only the active branch's state, so a
// switch takes back the rows of the old line past the part both lines share and
// applies the new line's rows, all in one batch with the derived data (search index,
// person list keys) brought along.
import { derivedRebuildStatements, derivedUpdateStatements } from '@/tree/derivedRows'
import { redoStatement, undoStatement } from '@/tree/replay'
import type { Row, SqlValue, Statement } from '@/tree/sql'
import { upsertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { touches } from '@/tree/touches'
import { readActiveBranch } from './activeBranch'
import { activeBranchStatement, assertMainSynced, mainBranch, requireBranch, requireOpen, type Branch } from './branchRecord'
import type { ChangeLogRow } from './changeLog'
import { BranchError } from './errors'

export interface SwitchCounts {
  reverted: number
  applied: number
}

/** The rows that make a branch's state: the main line up to its fork point, then its own. */
function lineWhere(branch: Branch): { sql: string; params: SqlValue[] } {
  if (branch.id === mainBranch) return { sql: "undone = 0 AND branch_id = 'main'", params: [] }
  return {
    sql: "undone = 0 AND ((branch_id = 'main' AND seq <= ?) OR branch_id = ?)",
    params: [branch.forkedAtSeq ?? 0, branch.id],
  }
}

async function lineSeqs(db: Pick<TreeDb, 'query'>, branch: Branch): Promise<number[]> {
  const where = lineWhere(branch)
  const rows = await db.query<{ seq: number }>(`SELECT seq FROM changes WHERE ${where.sql} ORDER BY seq`, where.params)
  return rows.map((row) => row.seq)
}

/** The highest seq of the leading part both lines share, 0 when they share none. */
function sharedUpTo(a: readonly number[], b: readonly number[]): number {
  let index = 0
  while (index < a.length && index < b.length && a[index] === b[index]) index++
  return index === 0 ? 0 : a[index - 1]
}

const endOfLine = Number.MAX_SAFE_INTEGER

function forkOf(branch: Branch): number {
  return branch.id === mainBranch ? endOfLine : (branch.forkedAtSeq ?? 0)
}

/**
 * Where the two lines part. A branch's own rows all come after its fork point, so the
 * lines share the main line up to the earlier fork; only when own rows lie before it
 * (as a renumbering could leave them) are both lines read and compared.
 */
async function lineSplit(db: Pick<TreeDb, 'query'>, from: Branch, to: Branch): Promise<number> {
  const earlier = Math.min(forkOf(from), forkOf(to))
  const early = await db.query(
    "SELECT 1 FROM changes WHERE branch_id IN (?, ?) AND branch_id <> 'main' AND undone = 0 AND seq <= ? LIMIT 1",
    [from.id, to.id, earlier],
  )
  if (early.length === 0) return earlier
  const [oldSeqs, newSeqs] = await Promise.all([lineSeqs(db, from), lineSeqs(db, to)])
  return sharedUpTo(oldSeqs, newSeqs)
}

function lineAfter(db: Pick<TreeDb, 'query'>, branch: Branch, seq: number, order: 'ASC' | 'DESC'): Promise<ChangeLogRow[]> {
  const where = lineWhere(branch)
  return db.query<ChangeLogRow & Row>(
    `SELECT * FROM changes WHERE ${where.sql} AND seq > ? ORDER BY seq ${order}`,
    [...where.params, seq],
  )
}

/** An inserted row is written whole, also over a row that holds its key. */
function applyStatement(change: ChangeLogRow): Statement | null {
  if (change.op === 'insert' && change.after_json) return upsertStatement(change.table_name, JSON.parse(change.after_json) as Row)
  return redoStatement(change)
}

function present<T>(value: T | null): value is T {
  return value !== null
}

/**
 * The derived data as a full rebuild leaves it. Where the rows touch fewer records
 * than the tree has persons, only their entries are made anew, which is the same
 * result without reading the whole tree; otherwise everything is rebuilt.
 */
async function derivedStatements(db: Pick<TreeDb, 'query'>, rows: readonly ChangeLogRow[]): Promise<Statement[]> {
  const [{ persons }] = await db.query<{ persons: number }>('SELECT COUNT(*) AS persons FROM persons')
  if (rows.length >= persons) return derivedRebuildStatements()
  return derivedUpdateStatements(await touches(db, rows))
}

/**
 * The statements that turn the data from one line into the other and make the
 * target active; nothing is written here. Refuses when an import lies between.
 */
export async function switchStatements(db: Pick<TreeDb, 'query'>, from: Branch, to: Branch): Promise<{ statements: Statement[]; counts: SwitchCounts }> {
  const shared = await lineSplit(db, from, to)
  const [revert, apply] = await Promise.all([lineAfter(db, from, shared, 'DESC'), lineAfter(db, to, shared, 'ASC')])
  if (revert.some((row) => row.op === 'bulk') || apply.some((row) => row.op === 'bulk')) {
    throw new BranchError('bulk', 'a GEDCOM import lies between these branches; they cannot be switched')
  }
  const statements = [
    ...revert.map(undoStatement).filter(present),
    ...apply.map(applyStatement).filter(present),
    activeBranchStatement(to.id),
    ...(await derivedStatements(db, [...revert, ...apply])),
  ]
  return { statements, counts: { reverted: revert.length, applied: apply.length } }
}

/** Rewrites the data to the target branch's line and makes it active, in one transaction. */
export async function switchBranch(db: TreeDb, id: string): Promise<SwitchCounts> {
  const activeId = await readActiveBranch(db)
  if (id === activeId) return { reverted: 0, applied: 0 }
  const [from, to] = await Promise.all([requireBranch(db, activeId), requireBranch(db, id)])
  requireOpen(to)
  if (to.id !== mainBranch) await assertMainSynced(db)
  const { statements, counts } = await switchStatements(db, from, to)
  await db.executeBatch(statements)
  return counts
}
