// Whether logged commands changed any of a few tables, read from the change log.
import { queryByIds } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'

/**
 * True when one of the commands wrote a row of one of the tables, or when one of them
 * left no rows in the change log (nothing then says what it changed).
 */
export async function commandsTouching(db: Pick<TreeDb, 'query'>, commandIds: readonly string[], tables: readonly string[]): Promise<boolean> {
  const wanted = [...new Set(commandIds)]
  const rows = await queryByIds<{ command_id: string; touches: number }>(
    db,
    wanted,
    (list) => `SELECT command_id, MAX(table_name IN (${tables.map(() => '?').join(', ')})) AS touches FROM changes WHERE command_id IN (${list}) GROUP BY command_id`,
    [...tables],
  )
  return rows.length < wanted.length || rows.some((row) => row.touches === 1)
}
