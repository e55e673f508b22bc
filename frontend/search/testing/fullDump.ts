// Whole-tree states for tests that must come back exactly.
import type { TreeDb } from '@/tree/TreeDb'

/** Every table but the change log, each row as JSON text, sorted: undo may give rows new storage places. */
export async function fullDump(db: TreeDb): Promise<Record<string, string[]>> {
  const tables = await db.query<{ name: string }>(
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'search_index_%' AND name <> 'changes' ORDER BY name",
  )
  const dump: Record<string, string[]> = {}
  for (const { name } of tables) dump[name] = (await db.query(`SELECT * FROM ${name}`)).map((row) => JSON.stringify(row)).sort()
  return dump
}
