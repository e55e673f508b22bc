import { describe, expect, it } from 'vitest'
import { schemaIndexes, schemaTables } from './catalog'
import { latestSchemaVersion, schemaMigrations } from './migrations'
import { splitSqlStatements } from './splitSql'

const statementsOf = (version: number) =>
  splitSqlStatements(schemaMigrations.find((m) => m.version === version)!.sql)

// Each name once, where it is first made: a later migration may make a derived table anew.
const created = (pattern: RegExp) => [...new Set(schemaMigrations.flatMap((m) => splitSqlStatements(m.sql)).flatMap((s) => pattern.exec(s)?.[1] ?? []))]

/** The statements that make the full-text index anew from its own entries, under another name in between. */
function isIndexRemake(statement: string, renamedTo: Set<string>): boolean {
  const renamed = /^ALTER TABLE search_index RENAME TO (\w+)$/.exec(statement)?.[1]
  if (renamed) renamedTo.add(renamed)
  const from = /^INSERT INTO search_index \(rowid, [^)]*\)\s+SELECT rowid, [^;]* FROM (\w+) ORDER BY rowid$/.exec(statement)?.[1]
  const dropped = /^DROP TABLE (\w+)$/.exec(statement)?.[1]
  return renamed !== undefined || statement.startsWith('CREATE VIRTUAL TABLE search_index ') || (from !== undefined && renamedTo.has(from)) || (dropped !== undefined && renamedTo.has(dropped))
}

describe('schema migrations', () => {
  it('run from version 1 to the latest, 20, in ascending order', () => {
    expect(schemaMigrations.map((m) => m.version)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20])
    expect(latestSchemaVersion).toBe(20)
  })

  it.each([
    [1, 52],
    [2, 10],
    [3, 2],
    [4, 8],
    [5, 7],
    [6, 1],
    [7, 11],
    [8, 3],
    [9, 1],
    [11, 3],
  ])('version %i splits into %i statements', (version, count) => {
    expect(statementsOf(version)).toHaveLength(count)
  })

  it('create exactly the tables and indexes of the schema catalogue, in its order', () => {
    expect(created(/^CREATE (?:VIRTUAL )?TABLE (\w+)/)).toEqual(schemaTables)
    expect(created(/^CREATE (?:UNIQUE )?INDEX (\w+)/)).toEqual(schemaIndexes)
  })

  it('only add to an existing tree after version 1: new tables, indexes, nullable or defaulted columns, and rows of their own new tables; or make the full-text index anew from its entries', () => {
    for (const { version, sql } of schemaMigrations.slice(1)) {
      const newTables = new Set<string>()
      const renamedTo = new Set<string>()
      for (const statement of splitSqlStatements(sql)) {
        if (isIndexRemake(statement, renamedTo)) continue
        expect(statement, `version ${version}`).toMatch(/^(CREATE TABLE|CREATE (UNIQUE )?INDEX|ALTER TABLE \w+ ADD COLUMN|INSERT INTO \w+)/)
        if (/NOT NULL/.test(statement) && statement.startsWith('ALTER')) expect(statement).toMatch(/DEFAULT/)
        const created = /^CREATE TABLE (\w+)/.exec(statement)?.[1]
        if (created) newTables.add(created)
        const filled = /^INSERT INTO (\w+)/.exec(statement)?.[1]
        if (filled) expect(newTables, `version ${version} fills ${filled}`).toContain(filled)
      }
    }
  })

  it('make the full-text index anew only whole: each entry copied, the table it came from dropped, its content index made again', () => {
    const remakes = schemaMigrations.filter(({ sql }) => splitSqlStatements(sql).some((statement) => statement.startsWith('ALTER TABLE search_index RENAME')))
    expect(remakes.map((m) => m.version)).toEqual([20])
    const statements = statementsOf(20)
    expect(statements.map((statement) => statement.split(/\s/).slice(0, 3).join(' '))).toEqual(['ALTER TABLE search_index', 'CREATE VIRTUAL TABLE', 'INSERT INTO search_index', 'DROP TABLE search_index_before_prefixes', 'CREATE INDEX idx_search_index_entity'])
    expect(statements[1]).toContain("prefix='1 2 3'")
    expect(statements[4]).toBe(statementsOf(10)[0])
  })

  it('hold no trigger, whose body the splitter would cut apart', () => {
    for (const { sql } of schemaMigrations) expect(sql).not.toMatch(/CREATE TRIGGER/i)
  })

  it('insert the main branch right after creating the branches table', () => {
    const statements = statementsOf(1)
    const branches = statements.findIndex((s) => s.startsWith('CREATE TABLE branches'))
    expect(statements[branches + 1]).toMatch(/^INSERT INTO branches VALUES \('main', 'main', NULL, NULL, strftime\('%Y-%m-%dT%H:%M:%fZ', 'now'\), NULL, 'open'\)$/)
  })
})
