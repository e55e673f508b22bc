// The schema's own statements, for code that makes a table or index again exactly as
// the migrations define it, so the stored schema reads the same afterwards.
import { schemaMigrations } from './migrations'
import { splitSqlStatements } from './splitSql'

export const schemaStatements: readonly string[] = schemaMigrations.flatMap((migration) => splitSqlStatements(migration.sql))

/** The one statement of the schema that begins with `start`. */
export function schemaStatement(start: string): string {
  const found = schemaStatements.filter((sql) => sql.startsWith(start))
  if (found.length !== 1) throw new Error(`the schema holds ${found.length} statements beginning "${start}"`)
  return found[0]
}
