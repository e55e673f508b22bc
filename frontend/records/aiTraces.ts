// AI proposals point at records by target type and id; when a record goes, its
// proposals and the marks on its notes go with it, logged like every other row.
import { queryByIds } from '@/tree/idChunks'
import type { CommandTx } from '@/versions/CommandTx'

/** Target type with the ids of the records whose proposals go. */
export type AiTargets = Record<string, readonly string[]>

export async function removeAiTraces(tx: CommandTx, targets: AiTargets, noteIds: readonly string[]): Promise<void> {
  const [marks, ...proposals] = await Promise.all([
    queryByIds(tx, noteIds, (list) => `SELECT * FROM ai_note_marks WHERE note_id IN (${list})`),
    ...Object.entries(targets).map(([targetType, ids]) =>
      queryByIds(tx, ids, (list) => `SELECT * FROM ai_proposals WHERE target_type = ? AND target_id IN (${list})`, [targetType]),
    ),
  ])
  for (const rows of proposals) tx.deleteRead('ai_proposals', rows)
  tx.deleteRead('ai_note_marks', marks)
}
