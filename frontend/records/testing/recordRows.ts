// Rows written straight into a test tree, past the command bus, to set a scene.
import { factOwnersOfRows, personDateKeyStatements } from '@/records/persons/dateKeys'
import { personListKeyStatements, personsOfRows } from '@/records/persons/listKeys'
import { personOrderKeyStatements } from '@/records/persons/orderKeys'
import type { Row } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import { timestampColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'

const stamp = '2026-01-01T00:00:00.000Z'

function stamped(table: string, row: Row): Row {
  const { created, updated } = timestampColumns(table)
  return { ...(created ? { created_at: stamp } : {}), ...(updated ? { updated_at: stamp } : {}), ...row }
}

/**
 * Inserts the rows of each table, in the order given, as one batch; the tables'
 * timestamps are filled in, and the person list's keys follow as the engine keeps them.
 */
export async function insertRows(db: TreeDb, tables: readonly (readonly [string, readonly Row[]])[]): Promise<void> {
  const touched = tables.flatMap(([table, rows]) => rows.map((row) => ({ table, row })))
  const persons = new Set(personsOfRows(touched))
  await db.executeBatch([
    ...touched.map(({ table, row }) => insertStatement(table, stamped(table, row))),
    ...personListKeyStatements([...persons]),
    ...personDateKeyStatements(factOwnersOfRows(touched).filter((id) => !persons.has(id))),
    ...personOrderKeyStatements(touched),
  ])
}

/** The `changes` rows as [table, op] pairs, oldest first. */
export async function loggedOps(db: TreeDb): Promise<string[][]> {
  const rows = await db.query('SELECT table_name, op FROM changes ORDER BY seq')
  return rows.map((row) => [String(row.table_name), String(row.op)])
}

export async function loggedLabels(db: TreeDb): Promise<string[]> {
  const rows = await db.query('SELECT DISTINCT command_label FROM changes ORDER BY seq')
  return rows.map((row) => String(row.command_label))
}
