// The branch whose state the tree database holds.
import { readMeta } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'

export async function readActiveBranch(db: Pick<TreeDb, 'query'>): Promise<string> {
  return (await readMeta(db, 'active_branch')) ?? 'main'
}

/** The branch's name; its id when no branch row has that id. */
export async function branchName(db: Pick<TreeDb, 'query'>, branchId: string): Promise<string> {
  const rows = await db.query<{ name: string }>('SELECT name FROM branches WHERE id = ?', [branchId])
  return rows[0]?.name ?? branchId
}
