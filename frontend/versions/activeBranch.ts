// The branch whose state the tree database holds.
import { readMeta } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'

export async function readActiveBranch(db: Pick<TreeDb, 'query'>): Promise<string> {
  return (await readMeta(db, 'active_branch')) ?? 'main'
}
