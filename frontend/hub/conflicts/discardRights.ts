// Discarding what the hub refused for rights: the commands are taken back out of the
// tables and never offered again, after a snapshot so the tree can be put back.
import { derivedRebuildStatements } from '@/tree/derivedRows'
import { writeDirectly } from '@/tree/directWrites'
import { undoStatement } from '@/tree/replay'
import type { Statement } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { nextSyncState } from '../syncStates'
import { commandsInStates } from './waitingCommands'

const idsPerStatement = 500

function inLists(ids: readonly string[], sql: (marks: string) => string, first: unknown[] = []): Statement[] {
  const statements: Statement[] = []
  for (let at = 0; at < ids.length; at += idsPerStatement) {
    const part = ids.slice(at, at + idsPerStatement)
    statements.push({ sql: sql(part.map(() => '?').join(', ')), params: [...first, ...part] as Statement['params'] })
  }
  return statements
}

export async function discardRightsRejected(db: Pick<TreeDb, 'query' | 'executeBatch'>, first: () => Promise<unknown>): Promise<number> {
  const rows = await commandsInStates(db, ['rejected_rights'])
  if (rows.length === 0) return 0
  await first()
  const ids = [...new Set(rows.map((row) => row.command_id))]
  const undo = rows
    .filter((row) => row.undone === 0)
    .reverse()
    .map(undoStatement)
    .filter((statement): statement is Statement => statement !== null)
  await writeDirectly(db, 'hubChanges', [
    { sql: 'PRAGMA defer_foreign_keys = ON' },
    ...undo,
    ...inLists(ids, (marks) => `UPDATE changes SET undone = 1 WHERE command_id IN (${marks})`),
    ...inLists(ids, (marks) => `UPDATE changes SET sync_state = ? WHERE sync_state = 'rejected_rights' AND command_id IN (${marks})`, [nextSyncState('rejected_rights', 'discard')]),
    ...derivedRebuildStatements(),
  ])
  return ids.length
}
