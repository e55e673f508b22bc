import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { IMPORT_TABLES } from '../import'
import { withIndexesDeferred } from './deferredIndexes'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const indexesOf = (tables: readonly string[]) =>
  tree.db.query<{ name: string; sql: string }>(
    `SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN (${tables.map(() => '?').join(', ')}) ORDER BY name`,
    [...tables],
  )

describe('writing with the indexes deferred', () => {
  it('writes without the secondary indexes, keeps the unique ones checking, and ends with every index as the schema made it', async () => {
    await tree.db.executeBatch([
      { sql: 'CREATE TABLE scratch (id TEXT PRIMARY KEY, code TEXT, kind TEXT)' },
      { sql: 'CREATE UNIQUE INDEX idx_scratch_code ON scratch(code)' },
      { sql: 'CREATE INDEX idx_scratch_kind ON scratch(kind)' },
    ])
    const tables = [...IMPORT_TABLES, 'scratch']
    const before = await indexesOf(tables)
    expect(before.length).toBeGreaterThan(10)
    const during = await withIndexesDeferred(tree.db, tables, async () => {
      await tree.db.executeBatch([{ sql: "INSERT INTO scratch (id, code, kind) VALUES ('a', 'x', 'k')" }])
      await expect(tree.db.executeBatch([{ sql: "INSERT INTO scratch (id, code, kind) VALUES ('b', 'x', 'k')" }])).rejects.toThrow(/UNIQUE/)
      return indexesOf(tables)
    })
    expect(during.map((index) => index.name)).toEqual(['idx_scratch_code'])
    expect(await indexesOf(tables)).toEqual(before)
  })

  it('builds the indexes again after a failed write and reports the write’s own error', async () => {
    const before = await indexesOf(IMPORT_TABLES)
    const failing = withIndexesDeferred(tree.db, IMPORT_TABLES, async () => {
      await tree.db.executeBatch([{ sql: 'INSERT INTO no_such_table VALUES (1)' }])
    })
    await expect(failing).rejects.toThrow(/no_such_table/)
    expect(await indexesOf(IMPORT_TABLES)).toEqual(before)
  })

  it('leaves an index the write made again itself, as a table made anew brings its own', async () => {
    const scratch = ['CREATE TABLE scratch (id TEXT PRIMARY KEY, kind TEXT)', 'CREATE INDEX idx_scratch_kind ON scratch(kind)']
    await tree.db.executeBatch(scratch.map((sql) => ({ sql })))
    const before = await indexesOf(['scratch'])
    await withIndexesDeferred(tree.db, ['scratch'], () => tree.db.executeBatch([{ sql: 'DROP TABLE scratch' }, ...scratch.map((sql) => ({ sql }))]))
    expect(await indexesOf(['scratch'])).toEqual(before)
  })
})
