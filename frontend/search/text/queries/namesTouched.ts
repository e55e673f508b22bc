// Which name rows a set of logged commands wrote, read from the change log.
import { queryByIds } from '@/tree/idChunks'
import { parseRowKey } from '@/tree/rowKeys'
import type { TreeDb } from '@/tree/TreeDb'

type Db = Pick<TreeDb, 'query'>

/**
 * The ids of the name rows the commands wrote, each once; null when the log cannot tell
 * (a command without log rows, a bulk write past the log) or when they wrote more than `most`.
 */
export async function namesTouchedBy(db: Db, commandIds: readonly string[], most: number): Promise<string[] | null> {
  const wanted = [...new Set(commandIds)]
  const logged = await queryByIds<{ command_id: string; bulk: number; names: number }>(
    db,
    wanted,
    (list) =>
      `SELECT command_id, MAX(op = 'bulk') AS bulk, SUM(table_name = 'names') AS names FROM changes WHERE command_id IN (${list}) GROUP BY command_id`,
  )
  if (logged.length < wanted.length || logged.some((row) => row.bulk === 1)) return null
  const written = logged.reduce((sum, row) => sum + row.names, 0)
  if (written > most) return null
  if (written === 0) return []
  const rows = await queryByIds<{ row_id: string }>(
    db,
    wanted,
    (list) => `SELECT DISTINCT row_id FROM changes WHERE command_id IN (${list}) AND table_name = 'names'`,
  )
  return rows.map((row) => String(parseRowKey('names', row.row_id)[0]))
}
