// Read from a tree, rows name one another by rowid; given as objects, by id. The file
// must not tell the two apart, under every choice that follows a reference.
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertStatement } from '@/tree/statements'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { exportGedcom, writeGedcom, type ExportOptions } from './exportGedcom'
import { timestampColumns } from '@/tree/tables'
import { EXPORT_TABLES, exportTablesOf, readExportTables, tableReadSql } from './exportTables'
import { richTreeRows } from './testing/richTree'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)
const NOW = new Date('2026-03-04T05:06:07Z')

const CHOICES: [string, Partial<ExportOptions>][] = [
  ['5.5.1', {}],
  ['7.0', { version: '7.0' }],
  ['left out under privacy', { privacy: 'omit' }],
  ['names only under privacy', { privacy: 'name-only' }],
  ['7.0 under privacy', { version: '7.0', privacy: 'omit' }],
  ['witnesses as names', { witnessStyle: 'witn' }],
  ['without media', { media: false }],
  ['a scope', { personIds: ['anna', 'kees'] }],
]

describe('an export read from a tree', () => {
  it.each(CHOICES)('writes what the same rows as objects give: %s', async (_, choice) => {
    const rows = richTreeRows()
    const statements = EXPORT_TABLES.flatMap((table) => rows[table].map((row) => insertStatement(table, { ...stampsOf(table), ...row })))
    // One by one, twice over: a row whose reference the tree refuses stays out of both exports.
    let refused = [...statements, insertStatement('meta', { key: 'reference_person_id', value: 'anna' })]
    for (let pass = 0; pass < 2; pass++) {
      const tried = refused
      refused = []
      for (const statement of tried) await tree.db.executeBatch([statement]).catch(() => refused.push(statement))
    }
    // The tree's own order, so that only the keys differ.
    const read = await readExportTables(tree.db)
    const byId = new Map(EXPORT_TABLES.map((table) => [table, new Map(rows[table].map((row) => [row.id, row]))]))
    const ids = await Promise.all(EXPORT_TABLES.map((table) => tree.db.queryRows<[string]>(`SELECT id FROM ${table} AS t${orderOf(table)}`)))
    const objects = exportTablesOf(Object.fromEntries(EXPORT_TABLES.map((table, i) => [table, ids[i].map(([id]) => byId.get(table)!.get(id)!)])), 'anna')
    expect(read.persons.length).toBe(rows.persons.length)
    expect(refused.length).toBeLessThan(statements.length / 10)
    const options: ExportOptions = { version: '5.5.1', now: NOW, ...choice }
    const fromTree = await exportGedcom(tree.db, options)
    expect(fromTree.text).toBe(writeGedcom(objects, options).text)
    expect(fromTree.text).toContain('1 _REFERENCE')
  })
})

/** The stamps a table's rows must carry, where the rows leave them out. */
function stampsOf(table: string): Record<string, string> {
  const { created, updated } = timestampColumns(table)
  const stamp = '2021-01-01T00:00:00.000Z'
  return { ...(created ? { created_at: stamp } : {}), ...(updated ? { updated_at: stamp } : {}) }
}

/** The order the export reads a table in, taken from its read. */
function orderOf(table: (typeof EXPORT_TABLES)[number]): string {
  const sql = tableReadSql(table)
  const at = sql.lastIndexOf(' ORDER BY ')
  return at < 0 ? '' : sql.slice(at)
}
