// The whole content of a tree for tests that compare states before and after undo.
import type { Row } from '@/tree/sql'
import { checkIdentifier } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'

// The log and what is built from it change with every command by design.
const derived = new Set(['changes', 'snapshots', 'search_index', 'ai_provenance'])

/** Every row of every table but the log and the index, in a fixed order. */
export async function wholeTree(db: TreeDb): Promise<Record<string, Row[]>> {
  const tables = await db.query<{ name: string }>(
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND name NOT LIKE 'search\\_index%' ESCAPE '\\' ORDER BY name",
  )
  const state: Record<string, Row[]> = {}
  for (const { name } of tables) {
    if (derived.has(name)) continue
    const rows = await db.query(`SELECT * FROM ${checkIdentifier(name)}`)
    state[name] = rows.map((row) => [JSON.stringify(row), row] as const).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([, row]) => row)
  }
  return state
}
