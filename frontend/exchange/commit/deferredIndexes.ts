// A new tree is filled faster when its secondary indexes are built once over all
// the imported rows instead of kept up to date row by row. Unique indexes stay:
// they check the rows as they arrive.
import type { TreeDb } from '@/tree/TreeDb'
import type { Statement } from '@/tree/sql'
import { checkIdentifier } from '@/tree/tables'
import { placeholderList } from '@/tree/idChunks'
import { writeDirectly } from '@/tree/directWrites'

const isUnique = (sql: string) => /^\s*CREATE\s+UNIQUE\b/i.test(sql)

const secondaryIndexesOf = async (db: TreeDb, tables: readonly string[]) =>
  (
    await db.query<{ name: string; sql: string }>(
      `SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN (${placeholderList(tables.length)}) ORDER BY name`,
      [...tables],
    )
  ).filter((index) => !isUnique(index.sql))

/** Drops the non-unique indexes of the tables; answers them, to be made again. */
export async function dropSecondaryIndexes(db: TreeDb, tables: readonly string[]): Promise<{ name: string; sql: string }[]> {
  const secondary = await secondaryIndexesOf(db, tables)
  if (secondary.length > 0) await writeDirectly(db, 'schema', secondary.map((index) => ({ sql: `DROP INDEX ${checkIdentifier(index.name)}` })))
  return secondary
}

/** Makes the dropped indexes again, leaving out those the write made itself (a table made anew comes with its indexes). */
async function buildAgain(db: TreeDb, tables: readonly string[], dropped: readonly { name: string; sql: string }[]): Promise<void> {
  if (dropped.length === 0) return
  const present = new Set((await secondaryIndexesOf(db, tables)).map((index) => index.name))
  const missing: Statement[] = dropped.filter((index) => !present.has(index.name)).map((index) => ({ sql: index.sql }))
  if (missing.length > 0) await writeDirectly(db, 'schema', missing)
}

/**
 * Runs `write` with the tables' secondary indexes dropped and builds them again
 * afterwards. After a failure they are built again too, so the tree never stays
 * without them, and the write's own error is the one reported.
 */
export async function withIndexesDeferred<T>(db: TreeDb, tables: readonly string[], write: () => Promise<T>): Promise<T> {
  const dropped = await dropSecondaryIndexes(db, tables)
  let written: T
  try {
    written = await write()
  } catch (failure) {
    await buildAgain(db, tables, dropped).catch(() => undefined)
    throw failure
  }
  await buildAgain(db, tables, dropped)
  return written
}
