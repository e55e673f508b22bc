// Sharing a branch with the hub, and the commands of a shared branch that the hub refused. Nothing is sent here: the next sync cycle carries it.
import { readMeta } from '@/tree/keyValues'
import type { Row, Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { getBranch, mainBranch, requireBranch, requireOpen, type Branch } from '@/versions/branchRecord'
import { BranchError } from '@/versions/errors'
import { isLinked, readHubMeta } from '../hubMeta'
import { isSyncable } from '../syncTables'
import { writeDirectly } from '@/tree/directWrites'

/** Change rows queued per statement when a branch is shared. */
const queuedPerStatement = 400

async function reread(db: Pick<TreeDb, 'query'>, branchId: string): Promise<Branch> {
  const branch = await getBranch(db, branchId)
  if (!branch) throw new BranchError('unknown', 'unknown branch')
  return branch
}

function parsedImage(text: unknown): Row | null {
  if (typeof text !== 'string') return null
  try {
    const value: unknown = JSON.parse(text)
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Row) : null
  } catch {
    return null
  }
}

export async function shareBranch(db: Pick<TreeDb, 'query' | 'executeBatch'>, branchId: string): Promise<Branch> {
  if (branchId === mainBranch) throw new BranchError('is_main', 'the main line is not a branch')
  const branch = await requireBranch(db, branchId)
  requireOpen(branch)
  if (branch.shared) throw new BranchError('already_shared', 'this branch is shared already')
  const meta = await readHubMeta(db)
  if (!isLinked(meta)) throw new BranchError('not_linked', 'only a tree linked to a hub shares')
  if ((await readMeta(db, 'hub_role')) === 'viewer') throw new BranchError('no_rights', 'your account may only read')
  const bulk = await db.query("SELECT 1 FROM changes WHERE branch_id = ? AND op = 'bulk' LIMIT 1", [branchId])
  if (bulk.length > 0) throw new BranchError('shared_import', 'a branch with a GEDCOM import cannot be shared')
  const forkedAt = branch.forkedAtSeq ?? 0
  const unsettled = await db.query(
    "SELECT 1 FROM changes WHERE branch_id = 'main' AND seq <= ? AND undone = 0 AND sync_state IN ('pending', 'rejected_rights', 'conflict') LIMIT 1",
    [forkedAt],
  )
  if (unsettled.length > 0) throw new BranchError('unsynced', 'synchronise with the hub first')

  const [fork] = await db.query<{ hubSeq: number | null }>(
    "SELECT MAX(hub_seq) AS hubSeq FROM changes WHERE branch_id = 'main' AND seq <= ? AND hub_seq IS NOT NULL",
    [forkedAt],
  )
  // Undone rows go too: a command redone later travels with the rest.
  const local = await db.query<{ seq: number; table_name: string; op: string; before_json: string | null; after_json: string | null }>(
    "SELECT seq, table_name, op, before_json, after_json FROM changes WHERE branch_id = ? AND sync_state = 'local' AND op <> 'bulk' ORDER BY seq",
    [branchId],
  )
  const travelling = local
    .filter((row) => isSyncable(row.table_name, parsedImage(row.op === 'delete' ? row.before_json : row.after_json)))
    .map((row) => row.seq)

  const statements: Statement[] = [
    {
      sql: 'UPDATE branches SET shared = 1, hub_branch_id = id, forked_at_hub_seq = ?, last_pulled_hub_seq = 0, author_id = ? WHERE id = ?',
      params: [fork?.hubSeq ?? 0, meta.accountId, branchId],
    },
  ]
  for (let start = 0; start < travelling.length; start += queuedPerStatement) {
    const seqs = travelling.slice(start, start + queuedPerStatement)
    statements.push({
      sql: `UPDATE changes SET sync_state = 'pending', author_id = ?, base_hub_seq = NULL WHERE seq IN (${seqs.map(() => '?').join(', ')})`,
      params: [meta.accountId, ...seqs],
    })
  }
  await writeDirectly(db, 'sync', statements)
  return reread(db, branchId)
}

const refusedStates = "sync_state IN ('conflict', 'rejected_rights')"

/** How many commands of the branch the hub refused and the user has not yet seen. */
export async function countRefused(db: Pick<TreeDb, 'query'>, branchId: string): Promise<number> {
  const [row] = await db.query<{ n: number }>(`SELECT COUNT(DISTINCT command_id) AS n FROM changes WHERE branch_id = ? AND ${refusedStates}`, [branchId])
  return row?.n ?? 0
}

export async function acknowledgeRefused(db: Pick<TreeDb, 'executeBatch'>, branchId: string): Promise<void> {
  await writeDirectly(db, 'sync', [{ sql: `UPDATE changes SET sync_state = 'obsolete' WHERE branch_id = ? AND ${refusedStates}`, params: [branchId] }])
}
