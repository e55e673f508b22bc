// The schema's own statements, for code that makes a table or index again exactly as
// the migrations define it, so the stored schema reads the same afterwards.
import { schemaMigrations } from './migrations'
import { splitSqlStatements } from './splitSql'

export const schemaStatements: readonly string[] = schemaMigrations.flatMap((migration) => splitSqlStatements(migration.sql))

/** The latest statement of the schema that begins with `start`: a later migration may make a table anew. */
export function schemaStatement(start: string): string {
  const found = schemaStatements.filter((sql) => sql.startsWith(start))
  if (found.length === 0) throw new Error(`the schema holds no statement beginning "${start}"`)
  return found[found.length - 1]
}
