import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertStatement } from '../statements'
import { changeRow, personRow, scratchFolder, treeAtVersion } from '../testing/backendTrees'
import type { TreeDb } from '../TreeDb'
import { treeHost } from '../treeHost'
import { schemaIndexes } from './catalog'
import { migrateSchema } from './migrate'
import { latestSchemaVersion, schemaMigrations } from './migrations'
import { readSchemaVersion } from './version'

const { home } = useBackend()

let folder: string
beforeEach(() => {
  setActivePinia(createPinia())
  folder = scratchFolder(home)
})

async function withTree(version: number, run: (db: TreeDb) => Promise<void>, setUp?: (db: TreeDb) => Promise<void>) {
  const path = `${folder}/Boom-${version}.verdalin`
  await treeAtVersion(treeHost, path, version, setUp)
  const db = await treeHost.open(path)
  try {
    await run(db)
  } finally {
    await treeHost.close(db)
  }
}

const columnsOf = async (db: TreeDb, table: string) =>
  (await db.query('SELECT name FROM pragma_table_info(?)', [table])).map((r) => r.name)

describe('schema version', () => {
  it('is 0 for a database without meta, and for meta without a schema_version row', async () => {
    const db = await treeHost.create(`${folder}/Leeg.verdalin`)
    try {
      expect(await readSchemaVersion(db)).toBe(0)
      await db.executeBatch([{ sql: 'CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)' }])
      expect(await readSchemaVersion(db)).toBe(0)
    } finally {
      await treeHost.close(db)
    }
  })
})

describe('migrateSchema', () => {
  it('applies nothing to a tree at the newest version', async () => {
    await withTree(latestSchemaVersion, async (db) => {
      expect(await migrateSchema(db)).toEqual([])
    })
  })

  it('brings a version-3 tree without change rows to the newest without a snapshot', async () => {
    await withTree(3, async (db) => {
      expect(await migrateSchema(db)).toEqual(schemaMigrations.map((m) => m.version).filter((v) => v > 3))
      expect(await readSchemaVersion(db)).toBe(latestSchemaVersion)
      expect(await db.query('SELECT count(*) AS n FROM snapshots')).toEqual([{ n: 0 }])
      expect(await columnsOf(db, 'facts')).toContain('postal_code')
      const indexes = await db.query<{ name: string }>("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name")
      expect(indexes.map((row) => row.name)).toEqual([...schemaIndexes].sort())
    })
  })

  it('marks existing change rows local and existing branches private', async () => {
    await withTree(
      3,
      async (db) => {
        await migrateSchema(db)
        expect(await db.query('SELECT sync_state FROM changes')).toEqual([{ sync_state: 'local' }])
        expect(await db.query("SELECT shared, hub_branch_id FROM branches WHERE id = 'main'")).toEqual([{ shared: 0, hub_branch_id: null }])
      },
      async (db) => {
        await db.executeBatch([changeRow({ table: 'persons', rowId: 'p1', op: 'insert' })])
      },
    )
  })

  it('leaves the tree at the last version that succeeded when a later one fails', async () => {
    const broken = schemaMigrations.map((m) => (m.version === 5 ? { version: 5, sql: `${m.sql}\nALTER TABLE nowhere ADD COLUMN x TEXT;` } : m))
    await withTree(3, async (db) => {
      await expect(migrateSchema(db, { migrations: broken })).rejects.toThrow(/^database error: /)
      expect(await readSchemaVersion(db)).toBe(4)
      expect(await columnsOf(db, 'changes')).toContain('sync_state')
      expect(await columnsOf(db, 'branches')).not.toContain('shared')
    })
  })
})

describe('the full-text index of a version-19 tree', () => {
  const entries = [
    { rowid: 3, entity_type: 'person', entity_id: 'p1', person_id: 'p1', field: 'name', content: 'Jan Jansen' },
    { rowid: 7, entity_type: 'fact', entity_id: 'f1', person_id: 'p1', field: 'description', content: 'Jantje te Dokkum' },
    { rowid: 12, entity_type: 'place', entity_id: 'pl1', person_id: null, field: 'name', content: 'Joure' },
  ]
  const matches = (db: TreeDb, match: string) => db.query('SELECT rowid, entity_id, bm25(search_index) AS score FROM search_index WHERE search_index MATCH ? ORDER BY rank', [match])

  it('is made anew with beginnings of words indexed: the same entries under the same rowids, found and scored alike', async () => {
    const before: Record<string, unknown[]> = {}
    await withTree(
      19,
      async (db) => {
        await migrateSchema(db)
        const [made] = await db.query<{ sql: string }>("SELECT sql FROM sqlite_master WHERE name = 'search_index'")
        expect(made.sql).toContain("prefix='1 2 3'")
        expect(await db.query('SELECT rowid, entity_type, entity_id, person_id, field, content FROM search_index ORDER BY rowid')).toEqual(entries)
        for (const match of Object.keys(before)) expect(await matches(db, match), match).toEqual(before[match])
        const names = await db.query<{ name: string }>("SELECT name FROM sqlite_master WHERE name LIKE 'search_index%' OR name = 'idx_search_index_entity' ORDER BY name")
        expect(names.map((row) => row.name)).toEqual(['idx_search_index_entity', 'search_index', 'search_index_config', 'search_index_content', 'search_index_data', 'search_index_docsize', 'search_index_idx'])
        expect(await db.query("SELECT name FROM sqlite_master WHERE name LIKE '%before_prefixes%'")).toEqual([])
      },
      async (db) => {
        await db.executeBatch(entries.map((entry) => insertStatement('search_index', entry)))
        for (const match of ['j*', 'ja*', 'jan*', 'jant*', 'dokkum', 'jo*']) before[match] = await matches(db, match)
      },
    )
    expect(before['ja*']).toHaveLength(2)
  })
})

describe('constraints of a version-6 tree', () => {
  const now = new Date().toISOString()

  it('cascades a person delete to its own rows and clears references to it, leaving unenforced ones alone', async () => {
    await withTree(6, async (db) => {
      await db.executeBatch([
        insertStatement('persons', personRow('p1')),
        insertStatement('persons', personRow('p2')),
        insertStatement('names', { id: 'n1', person_id: 'p1', given: 'Jan' }),
        insertStatement('parent_child', { id: 'pc1', child_id: 'p1', parent_id: 'p2' }),
        insertStatement('parent_child', { id: 'pc2', child_id: 'p2', parent_id: 'p1' }),
        insertStatement('person_religions', { id: 'pr1', person_id: 'p1', religion_id: 'catholic' }),
        insertStatement('todos', { id: 't1', person_id: 'p1', text: 'Doopboek nazoeken', created_at: now }),
        insertStatement('groups', { id: 'g1', name: 'Tak Jansen', created_at: now }),
        insertStatement('group_members', { group_id: 'g1', person_id: 'p1' }),
        insertStatement('relationships', { id: 'r1', person1_id: 'p1', person2_id: 'p2', created_at: now, updated_at: now }),
        insertStatement('facts', { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', created_at: now, updated_at: now }),
        insertStatement('facts', { id: 'f2', owner_type: 'person', owner_id: 'p2', type: 'BAPM', created_at: now, updated_at: now }),
        insertStatement('fact_participants', { id: 'fp1', fact_id: 'f2', person_id: 'p1', role: 'witness' }),
        insertStatement('notes', { id: 'no1', target_type: 'person', target_id: 'p1', text: 'Uit het doopregister', created_at: now, updated_at: now }),
      ])
      await db.executeBatch([{ sql: 'DELETE FROM persons WHERE id = ?', params: ['p1'] }])
      const left = async (table: string) => (await db.query(`SELECT count(*) AS n FROM ${table}`))[0].n
      for (const table of ['names', 'parent_child', 'person_religions', 'todos', 'group_members']) expect(await left(table), table).toBe(0)
      expect(await db.query('SELECT person1_id, person2_id FROM relationships')).toEqual([{ person1_id: null, person2_id: 'p2' }])
      expect(await db.query('SELECT person_id FROM fact_participants')).toEqual([{ person_id: null }])
      expect(await left('facts')).toBe(2)
      expect(await left('notes')).toBe(1)
    })
  })

  it('refuses to delete a place that a place, an institution or a fact still uses', async () => {
    await withTree(6, async (db) => {
      await db.executeBatch([
        insertStatement('places', { id: 'nl', name: 'Nederland' }),
        insertStatement('places', { id: 'fr', name: 'Friesland', parent_id: 'nl' }),
        insertStatement('places', { id: 'lw', name: 'Leeuwarden' }),
        insertStatement('institutions', { id: 'i1', name: 'Grote Kerk', place_id: 'lw' }),
        insertStatement('places', { id: 'dk', name: 'Dokkum' }),
        insertStatement('facts', { id: 'f1', owner_type: 'person', owner_id: 'x', type: 'BIRT', place_id: 'dk', created_at: now, updated_at: now }),
      ])
      for (const place of ['nl', 'lw', 'dk']) {
        await expect(db.executeBatch([{ sql: 'DELETE FROM places WHERE id = ?', params: [place] }])).rejects.toThrow(/FOREIGN KEY/)
      }
      expect(await db.query('SELECT count(*) AS n FROM places')).toEqual([{ n: 4 }])
    })
  })

  const people = [insertStatement('persons', personRow('p1')), insertStatement('persons', personRow('p2'))]
  it.each([
    ['parent_child', { child_id: 'p1', parent_id: 'p2' }],
    ['name_variants', { kind: 'surname', canonical: 'Visser', variant: 'Visscher' }],
    ['validation_exceptions', { rule_id: 'age', target_type: 'person', target_id: 'p1', created_at: now }],
  ])('refuses a second %s row for the same unique columns', async (table, columns) => {
    await withTree(6, async (db) => {
      await db.executeBatch([...people, insertStatement(table, { id: 'x1', ...columns })])
      await expect(db.executeBatch([insertStatement(table, { id: 'x2', ...columns })])).rejects.toThrow(/UNIQUE/)
    })
  })

  it('allows branches without a hub id but refuses two with the same one', async () => {
    await withTree(6, async (db) => {
      const branch = (id: string, hub: string | null) => insertStatement('branches', { id, name: id, created_at: now, hub_branch_id: hub })
      await db.executeBatch([branch('b1', null), branch('b2', null), branch('b3', 'hub-1')])
      await expect(db.executeBatch([branch('b4', 'hub-1')])).rejects.toThrow(/UNIQUE/)
    })
  })

  it('finds words in the search index regardless of diacritics', async () => {
    await withTree(6, async (db) => {
      const row = { entity_type: 'person', entity_id: 'p1', person_id: 'p1', field: 'given', content: 'José Andrés' }
      await db.executeBatch([insertStatement('search_index', row)])
      const find = (word: string) => db.query('SELECT entity_id FROM search_index WHERE search_index MATCH ?', [word])
      expect(await find('Jose')).toEqual([{ entity_id: 'p1' }])
      await db.executeBatch([{ sql: "UPDATE search_index SET content = 'JOSÉ' WHERE entity_id = 'p1'" }])
      expect(await find('jose')).toEqual([{ entity_id: 'p1' }])
    })
  })
})
