// A large import into a new tree builds its indexes only after the last row; a run
// that ended in between leaves the tree without them. Opening the tree makes them again.
import type { TreeDb } from '../TreeDb'
import { schemaIndexes } from './catalog'
import { schemaStatements } from './schemaStatement'
import { writeDirectly } from '../directWrites'

const createIndex = /^CREATE (?:UNIQUE )?INDEX (\w+)/

const indexStatements: ReadonlyMap<string, string> = new Map(
  schemaStatements.flatMap((sql) => {
    const name = createIndex.exec(sql)?.[1]
    return name ? [[name, sql] as const] : []
  }),
)

/** Makes every index of the schema the tree lacks; gives their names. */
export async function restoreMissingIndexes(db: Pick<TreeDb, 'query' | 'executeBatch'>): Promise<string[]> {
  const present = new Set((await db.query<{ name: string }>("SELECT name FROM sqlite_master WHERE type = 'index'")).map((row) => row.name))
  const missing = schemaIndexes.filter((name) => !present.has(name))
  if (missing.length > 0) await writeDirectly(db, 'schema', missing.map((name) => ({ sql: indexStatements.get(name)! })))
  return missing
}
