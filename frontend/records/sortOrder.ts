// Ordered lists that hang on a record: a new entry goes one above the highest
// position of the same owner (committed data), or to 0 for the first. Removing an
// entry leaves a gap.
import type { CommandTx } from '@/versions/CommandTx'
import type { HangingTable } from './dependants'

export async function nextSortOrder(tx: CommandTx, table: HangingTable, targetType: string, targetId: string): Promise<number> {
  const [row] = await tx.query<{ top: number | null }>(`SELECT MAX(sort_order) AS top FROM ${table} WHERE target_type = ? AND target_id = ?`, [
    targetType,
    targetId,
  ])
  return row?.top == null ? 0 : row.top + 1
}
