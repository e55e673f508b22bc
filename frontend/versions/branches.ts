// Branches: lines of changes that fork from the main line and stay apart until
// merged or thrown away. Creating, discarding and reviewing are plain writes,
// not commands, so they cannot be undone.
import type { Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { uuidV7 } from '@/tree/uuid'
import { readActiveBranch } from './activeBranch'
import { activeBranchStatement, assertMainSynced, mainBranch, requireBranch, requireOpen, type Branch, type BranchStatus } from './branchRecord'
import { BranchError } from './errors'
import { switchBranch } from './branchSwitch'

export interface CreateBranchOptions {
  note?: string | null
  now?: string
}

/** A new branch forked from the main line as it stands; it becomes the active branch. */
export async function createBranch(db: TreeDb, name: string, options: CreateBranchOptions = {}): Promise<Branch> {
  const trimmed = name.trim()
  if (trimmed === '') throw new BranchError('name', 'a branch needs a name')
  if ((await readActiveBranch(db)) !== mainBranch) {
    throw new BranchError('not_main', 'branches fork from the main line: switch back to it first')
  }
  await assertMainSynced(db)
  const id = uuidV7()
  await db.executeBatch([
    {
      sql:
        'INSERT INTO branches (id, name, parent_branch_id, forked_at_seq, created_at, note, status) ' +
        "VALUES (?, ?, 'main', (SELECT COALESCE(MAX(seq), 0) FROM changes), ?, ?, 'open')",
      params: [id, trimmed, options.now ?? new Date().toISOString(), options.note ?? null],
    },
    activeBranchStatement(id),
  ])
  return requireBranch(db, id)
}

function statusStatement(id: string, status: BranchStatus): Statement {
  return { sql: 'UPDATE branches SET status = ? WHERE id = ?', params: [status, id] }
}

/** Marks the branch discarded; when it is the active one, the main line comes back first. */
export async function discardBranch(db: TreeDb, id: string): Promise<void> {
  if (id === mainBranch) throw new BranchError('is_main', 'the main line cannot be discarded')
  await requireBranch(db, id)
  if ((await readActiveBranch(db)) === id) await switchBranch(db, mainBranch)
  await db.executeBatch([statusStatement(id, 'discarded')])
}

export async function setBranchReview(db: TreeDb, id: string, on: boolean): Promise<Branch> {
  if (id === mainBranch) throw new BranchError('is_main', 'the main line is not a branch')
  requireOpen(await requireBranch(db, id))
  await db.executeBatch([statusStatement(id, on ? 'review' : 'open')])
  return requireBranch(db, id)
}
