import type { Command } from '@/versions/command'

export interface IgnoreArgs {
  ruleId: string
  targetType: string
  targetId: string
  reason?: string | null
}

/** Hides a rule's findings on a target; ignoring again keeps the one row and takes the latest reason. */
export const ignoreFinding: Command<IgnoreArgs, string> = {
  type: 'validation.ignore',
  label: ({ ruleId }) => `Controle genegeerd: ${ruleId}`,
  async run({ ruleId, targetType, targetId, reason }, tx) {
    const trimmed = reason?.trim() || null
    const [existing] = await tx.query<{ id: string }>(
      'SELECT id FROM validation_exceptions WHERE rule_id = ? AND target_type = ? AND target_id = ?',
      [ruleId, targetType, targetId],
    )
    if (existing) {
      await tx.update('validation_exceptions', existing.id, { reason: trimmed })
      return existing.id
    }
    const id = tx.newId()
    tx.insert('validation_exceptions', { id, rule_id: ruleId, target_type: targetType, target_id: targetId, reason: trimmed })
    return id
  },
}
