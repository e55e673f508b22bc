// The ways back to an earlier state: the whole branch to a moment, or one line of a
// difference. Both are ordinary commands, so a restore is undone like any edit.
import { queryByIds } from '@/tree/idChunks'
import { parseRowKey } from '@/tree/rowKeys'
import type { Row } from '@/tree/sql'
import { checkIdentifier, keyColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import { mainBranch } from './branchRecord'
import type { ChangeLogRow } from './changeLog'
import type { Command } from './command'
import { bulkInBetween, revertChange } from './compensating'
import type { CommandTx } from './CommandTx'
import type { DiffLine } from './diff'
import { readForeignKeys, type ForeignKey } from './foreignKeys'
import { deleteWithDependants, dependsOn, requireParents } from './restoreDependants'

/** A point of a branch to go back to: a snapshot, or the moment after a command. */
export interface Moment {
  label: string
  last_seq: number
  branch_id: string
}

export interface RestoreResult {
  reverted: number
}

export const historyRestoreType = 'history.restore'
export const restoreFieldType = 'history.restoreField'

/** The change rows of the branch after the moment that a restore would take back. */
export async function countChangesAfter(db: Pick<TreeDb, 'query'>, seq: number, branchId = mainBranch): Promise<number> {
  const rows = await db.query('SELECT COUNT(*) AS n FROM changes WHERE branch_id = ? AND seq > ? AND undone = 0', [branchId, seq])
  return Number(rows[0]?.n ?? 0)
}

/** Reads the current rows of every key the changes name, a table at a time, instead of one by one. */
async function preloadRows(tx: CommandTx, changes: readonly ChangeLogRow[]): Promise<void> {
  const keysByTable = new Map<string, Set<string>>()
  for (const change of changes) {
    if (keyColumns(change.table_name).length !== 1) continue
    const keys = keysByTable.get(change.table_name) ?? new Set<string>()
    keys.add(change.row_id)
    keysByTable.set(change.table_name, keys)
  }
  for (const [table, keys] of keysByTable) {
    const column = checkIdentifier(keyColumns(table)[0])
    const ids = [...keys]
    const rows = await queryByIds(tx, ids, (list) => `SELECT * FROM ${checkIdentifier(table)} WHERE ${column} IN (${list})`)
    tx.preload(table, ids, rows)
  }
}

export function historyRestoreCommand(moment: Moment): Command<void, RestoreResult> {
  return {
    type: historyRestoreType,
    label: () => `Hersteld naar "${moment.label}"`,
    async run(_args, tx) {
      // Newest first, so that every step meets the state the later steps left.
      const changes = await tx.query<ChangeLogRow & Row>(
        'SELECT * FROM changes WHERE branch_id = ? AND seq > ? AND undone = 0 ORDER BY seq DESC',
        [moment.branch_id, moment.last_seq],
      )
      if (changes.some((change) => change.op === 'bulk')) throw new Error(bulkInBetween)
      await preloadRows(tx, changes)
      for (const change of changes) await revertChange(tx, change)
      return { reverted: changes.length }
    },
  }
}

function rowLabel(line: DiffLine): string {
  return line.field === null ? 'Rij hersteld' : `Veld ${line.field} hersteld`
}

/**
 * Brings a removed row back, then the rows that were removed with it because they
 * depended on it, when the difference they came from lists them as removed too.
 */
async function reinsertWithDependants(tx: CommandTx, keys: readonly ForeignKey[], line: DiffLine, others: readonly DiffLine[]): Promise<void> {
  const row = line.before as Row
  await requireParents(tx, keys, line.table, row)
  tx.insert(line.table, row)
  for (const other of others) {
    if (other.kind !== 'delete' || other.before === null || !dependsOn(keys, other.table, other.before as Row, line.table, row)) continue
    if (await tx.get(other.table, parseRowKey(other.table, other.rowId))) continue
    await reinsertWithDependants(tx, keys, other, others)
  }
}

/**
 * Takes back one line of a difference. `others` are the other lines of the same
 * difference, from which rows removed together with a restored row come back with it.
 */
export function restoreFieldCommand(line: DiffLine, others: readonly DiffLine[] = []): Command<void, boolean> {
  return {
    type: restoreFieldType,
    label: () => rowLabel(line),
    async run(_args, tx) {
      const key = parseRowKey(line.table, line.rowId)
      const current = await tx.get(line.table, key)
      if (line.kind === 'insert') {
        if (!current) return false
        await deleteWithDependants(tx, await readForeignKeys(tx), line.table, current)
      } else if (line.kind === 'delete') {
        if (current || line.before === null || typeof line.before !== 'object') return false
        await reinsertWithDependants(tx, await readForeignKeys(tx), line, others)
      } else {
        if (!current || line.field === null) return false
        await tx.update(line.table, key, { [line.field]: line.before as Row[string] })
      }
      return true
    },
  }
}
