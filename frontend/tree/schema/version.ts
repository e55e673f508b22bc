// The schema version a tree database claims in its `meta` table.
import type { TreeDb } from '../TreeDb'

type Reader = Pick<TreeDb, 'query'>

/**
 * 0 for a database without `meta` or without a `schema_version` row. A value that
 * is not decimal text also counts as 0, so such a file is refused rather than
 * migrated over.
 */
export async function readSchemaVersion(db: Reader): Promise<number> {
  const tables = await db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'meta'")
  if (tables.length === 0) return 0
  const rows = await db.query("SELECT value FROM meta WHERE key = 'schema_version'")
  const value = rows[0]?.value
  const text = typeof value === 'number' ? String(value) : typeof value === 'string' ? value.trim() : ''
  return /^\d+$/.test(text) ? Number(text) : 0
}
