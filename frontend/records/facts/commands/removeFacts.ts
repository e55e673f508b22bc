// Removes facts with everything that hangs on them, one logged row at a time and
// dependants first, so that undo brings each fact back whole. Fact removal, relationship
// removal and person removal all go through here.
import { removeDependants } from '@/records/dependants'
import { queryByIds } from '@/tree/idChunks'
import type { CommandTx } from '@/versions/CommandTx'

export async function removeFacts(tx: CommandTx, factIds: readonly string[]): Promise<void> {
  const ids = [...new Set(factIds)]
  if (ids.length === 0) return
  await removeDependants(tx, 'fact', ids)
  tx.deleteRead('fact_participants', await queryByIds(tx, ids, (list) => `SELECT * FROM fact_participants WHERE fact_id IN (${list}) ORDER BY fact_id, sort_order`))
  tx.deleteRead('facts', await queryByIds(tx, ids, (list) => `SELECT * FROM facts WHERE id IN (${list})`))
}
