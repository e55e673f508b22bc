// What points at a record by target type and id besides its attachments: AI proposals
// and ignored check findings. When records fold into others these follow them.
import { queryByIds } from '@/tree/idChunks'
import type { CommandTx } from '@/versions/CommandTx'

/** Merged-away id to the id it went into. */
export type Moves = ReadonlyMap<string, string>

/** The AI proposals on the merged-away records now target the records they went into. */
export async function repointAiProposals(tx: CommandTx, targetType: string, moves: Moves): Promise<void> {
  if (moves.size === 0) return
  const rows = await queryByIds(tx, [...moves.keys()], (list) => `SELECT * FROM ai_proposals WHERE target_type = ? AND target_id IN (${list})`, [targetType])
  for (const row of rows) tx.updateRead('ai_proposals', [row], { target_id: moves.get(String(row.target_id)) })
}

/**
 * Ignored findings of the merged-away records move along; one the record it went into
 * already has for the same rule is dropped, as a record holds one per rule.
 */
export async function repointExceptions(tx: CommandTx, targetType: string, moves: Moves): Promise<void> {
  if (moves.size === 0) return
  const ids = [...new Set([...moves.keys(), ...moves.values()])]
  const rows = await queryByIds(tx, ids, (list) => `SELECT * FROM validation_exceptions WHERE target_type = ? AND target_id IN (${list})`, [targetType])
  const held = new Set(rows.filter((row) => !moves.has(String(row.target_id))).map((row) => `${row.rule_id}|${row.target_id}`))
  for (const row of rows) {
    const into = moves.get(String(row.target_id))
    if (into === undefined) continue
    const key = `${row.rule_id}|${into}`
    if (held.has(key)) tx.deleteRead('validation_exceptions', [row])
    else {
      held.add(key)
      tx.updateRead('validation_exceptions', [row], { target_id: into })
    }
  }
}

/** Ignored findings of records that go for good. */
export async function removeExceptions(tx: CommandTx, targetType: string, ids: readonly string[]): Promise<void> {
  tx.deleteRead(
    'validation_exceptions',
    await queryByIds(tx, ids, (list) => `SELECT * FROM validation_exceptions WHERE target_type = ? AND target_id IN (${list})`, [targetType]),
  )
}
