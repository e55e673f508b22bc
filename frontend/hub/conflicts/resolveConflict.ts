// Resolving a reviewed conflict: the kept own values go back in through one new
// command, and the conflicting rows leave the review for good.
import { parseRowKey } from '@/tree/rowKeys'
import { writeDirectly } from '@/tree/directWrites'
import type { Row, SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from '@/versions/branchRecord'
import type { Command } from '@/versions/command'
import type { CommandBus } from '@/versions/CommandBus'
import { nextSyncState } from '../syncStates'
import { defaultChoice, listConflicts, type ConflictChoice, type ConflictField } from './listConflicts'

/** Puts the kept values back: a kept delete deletes the row again, kept fields are written. */
export function resolveCommand(label: string, fields: readonly ConflictField[]): Command<void, void> {
  return {
    type: 'sync.resolve',
    label: () => label,
    async run(_args, tx) {
      const rows = new Map<string, { table: string; rowId: string; remove: boolean; patch: Row }>()
      for (const field of fields) {
        const id = `${field.table}\u0000${field.rowId}`
        const row = rows.get(id) ?? { table: field.table, rowId: field.rowId, remove: false, patch: {} }
        rows.set(id, row)
        if (field.kind === 'edited') row.remove = true
        else if (field.field !== null) row.patch[field.field] = field.mine as SqlValue
      }
      for (const { table, rowId, remove, patch } of rows.values()) {
        const key = parseRowKey(table, rowId)
        if (remove) {
          if (await tx.get(table, key)) await tx.delete(table, key)
        } else if (Object.keys(patch).length > 0) {
          await tx.update(table, key, patch)
        }
      }
    },
  }
}

/** False when the command is no longer in conflict; throws when the tree refuses the kept values. */
export async function resolveConflict(
  bus: Pick<CommandBus, 'execute'>,
  db: Pick<TreeDb, 'query' | 'executeBatch'>,
  commandId: string,
  choices: ReadonlyMap<string, ConflictChoice> | Readonly<Record<string, ConflictChoice>>,
  branchId: string = mainBranch,
): Promise<boolean> {
  const entry = (await listConflicts(db, branchId)).find((candidate) => candidate.commandId === commandId)
  if (!entry) return false
  const chosen = (key: string) => (choices instanceof Map ? choices.get(key) : Object.hasOwn(choices, key) ? (choices as Record<string, ConflictChoice>)[key] : undefined)
  const kept = entry.fields.filter((field) => field.canKeepMine && (chosen(field.key) ?? defaultChoice(field)) === 'mine')
  if (kept.length > 0) await bus.execute(resolveCommand(entry.label, kept), undefined)
  await writeDirectly(db, 'sync', [
    {
      sql: "UPDATE changes SET sync_state = ? WHERE command_id = ? AND branch_id = ? AND sync_state = 'conflict'",
      params: [nextSyncState('conflict', 'resolve'), commandId, branchId],
    },
  ])
  return true
}
