// A new tree is filled faster when its secondary indexes are built once over all
// the imported rows instead of kept up to date row by row. Unique indexes stay:
// they check the rows as they arrive.
import type { TreeDb } from '@/tree/TreeDb'
import type { Statement } from '@/tree/sql'
import { checkIdentifier } from '@/tree/tables'
import { placeholderList } from '@/tree/idChunks'

const isUnique = (sql: string) => /^\s*CREATE\s+UNIQUE\b/i.test(sql)

/** Drops the non-unique indexes of the tables; answers the statements that make them again. */
export async function dropSecondaryIndexes(db: TreeDb, tables: readonly string[]): Promise<Statement[]> {
  const indexes = await db.query<{ name: string; sql: string }>(
    `SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN (${placeholderList(tables.length)}) ORDER BY name`,
    [...tables],
  )
  const secondary = indexes.filter((index) => !isUnique(index.sql))
  if (secondary.length > 0) await db.executeBatch(secondary.map((index) => ({ sql: `DROP INDEX ${checkIdentifier(index.name)}` })))
  return secondary.map((index) => ({ sql: index.sql }))
}

/**
 * Runs `write` with the tables' secondary indexes dropped and builds them again
 * afterwards. After a failure they are built again too, so the tree never stays
 * without them, and the write's own error is the one reported.
 */
export async function withIndexesDeferred<T>(db: TreeDb, tables: readonly string[], write: () => Promise<T>): Promise<T> {
  const rebuild = await dropSecondaryIndexes(db, tables)
  const buildAgain = () => (rebuild.length > 0 ? db.executeBatch(rebuild) : Promise.resolve([]))
  let written: T
  try {
    written = await write()
  } catch (failure) {
    await buildAgain().catch(() => undefined)
    throw failure
  }
  await buildAgain()
  return written
}
