// Unlinking: the tree becomes one of this computer alone. Its data, its log and who
// shared it stay; the hub tree is not told and stays on the hub.
import { writeDirectly } from '@/tree/directWrites'
import type { TreeDb } from '@/tree/TreeDb'
import { hubKeys } from './hubKeys'

export async function unlinkTreeFromHub(db: Pick<TreeDb, 'executeBatch'>): Promise<void> {
  await writeDirectly(db, 'sync', [
    // `undone` stays: a command taken back as a conflict stays taken back.
    { sql: "UPDATE changes SET sync_state = 'local', hub_seq = NULL WHERE sync_state IN ('pending', 'rejected_rights', 'conflict', 'synced')" },
    { sql: 'UPDATE branches SET shared = 0, hub_branch_id = NULL, forked_at_hub_seq = NULL, last_pulled_hub_seq = NULL, author_id = NULL' },
    {
      sql: `DELETE FROM meta WHERE key IN (${hubKeys.map(() => '?').join(', ')}) OR key LIKE 'branch\\_status\\_agreed.%' ESCAPE '\\'`,
      params: [...hubKeys],
    },
  ])
}
