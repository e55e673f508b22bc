import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { oneOfEach } from '@/records/testing/oneOfEach'
import { insertRows } from '@/records/testing/recordRows'
import { derivedRebuildStatements } from '@/tree/derivedRows'
import { setSetting } from '@/tree/keyValues'
import { seedStatements } from '@/tree/seed/seedStatements'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { engineTree, indexEntries } from '@/versions/testing/engineTrees'
import { buildBaseline, buildBaselineBlock, type BaselineBlock } from './baseline'
import { baselineStatements } from './baselineLoad'
import { isSyncable, syncTables } from './syncTables'

const { home } = useBackend()

beforeEach(() => setActivePinia(createPinia()))

/** A new tree as a person makes one: schema, seed and device id. */
async function seededTree(): Promise<TreeDb> {
  const db = await engineTree(home)
  await db.executeBatch(seedStatements())
  return db
}

async function withTrees(count: number, use: (...dbs: TreeDb[]) => Promise<void>): Promise<void> {
  const dbs = await Promise.all(Array.from({ length: count }, seededTree))
  try {
    await use(...dbs)
  } finally {
    await Promise.all(dbs.map((db) => treeHost.close(db)))
  }
}

/** The rows that travel, per table, in storage order. */
async function travellingRows(db: TreeDb): Promise<Record<string, Row[]>> {
  const tables: Record<string, Row[]> = {}
  for (const table of syncTables) {
    tables[table] = (await db.query(`SELECT * FROM ${table} ORDER BY rowid`)).filter((row) => isSyncable(table, row))
  }
  return tables
}

const tablesOf = (blocks: BaselineBlock[]) => blocks.map((block) => Object.keys(block))

describe('the baseline of a tree', () => {
  it('of a tree with only its seed is one block with the two rule settings', async () => {
    await withTrees(1, async (db) => {
      const blocks = await buildBaseline(db)
      expect(blocks).toEqual([
        {
          settings: [
            { key: 'rules', value: '{"profile":"default","overrides":{}}' },
            { key: 'privacy_rules', value: '{"livingWithinYears":110,"deceasedWithinYears":0}' },
          ],
        },
      ])
    })
  })

  it('fills a fresh tree with exactly what travels, and its search index follows', async () => {
    await withTrees(2, async (source, target) => {
      await oneOfEach(source)
      await insertRows(source, [
        ['places', [{ id: 'pl2', name: 'Wommels', parent_id: 'pl1' }]],
        ['religions', [{ id: 'rel-own', name: 'Eigen gemeente', is_builtin: 0 }]],
        ['person_religions', [{ id: 'pr1', person_id: 'p1', religion_id: 'rel-own' }]],
        ['fact_participants', [{ id: 'fp1', fact_id: 'f1', person_id: 'p2', role: 'witness' }]],
        ['citations', [{ id: 'c1', source_id: 's1', target_type: 'fact', target_id: 'f1', page: 'fol. 3' }]],
        ['notes', [{ id: 'no1', target_type: 'person', target_id: 'p1', text: 'Molenaar te Wommels' }]],
        ['media_links', [{ id: 'ml1', media_id: 'm1', target_type: 'person', target_id: 'p1' }]],
        ['groups', [{ id: 'g1', name: 'Molenaars' }]],
        ['group_members', [{ group_id: 'g1', person_id: 'p1' }]],
        ['todos', [{ id: 't1', person_id: 'p1', text: 'Doopakte zoeken' }]],
        ['not_duplicates', [{ person_a: 'p1', person_b: 'p2' }]],
        ['name_variants', [{ id: 'nv-own', kind: 'surname', canonical: 'Zwierstra', variant: 'Swierstra', is_builtin: 0 }]],
      ])
      await setSetting(source, 'rules', { profile: 'strict', overrides: { age: 1 } })
      await setSetting(source, 'ui.personList', { columns: [], sort: { column: 'name', dir: 'asc' }, dateFull: false })
      await source.executeBatch(derivedRebuildStatements())

      const blocks = await buildBaseline(source)
      await target.executeBatch(baselineStatements(blocks))

      expect(await travellingRows(target)).toEqual(await travellingRows(source))
      expect(await indexEntries(target)).toEqual(await indexEntries(source))
      expect(await target.query('SELECT * FROM person_list_keys ORDER BY person_id')).toEqual(
        await source.query('SELECT * FROM person_list_keys ORDER BY person_id'),
      )
      // What does not travel stays the new tree's own.
      expect(await target.query("SELECT key FROM settings WHERE key = 'ui.personList'")).toEqual([])
      expect(await target.query('SELECT count(*) AS n FROM changes')).toEqual([{ n: 0 }])
      expect(await target.query('SELECT count(*) AS n FROM religions WHERE is_builtin = 1')).toEqual(
        await source.query('SELECT count(*) AS n FROM religions WHERE is_builtin = 1'),
      )
    })
  })

  it('puts a row larger than a block in a block of its own, closing the one before', async () => {
    await withTrees(1, async (db) => {
      await insertRows(db, [
        ['persons', [{ id: 'p1' }]],
        [
          'notes',
          [
            { id: 'small-before', target_type: 'person', target_id: 'p1', text: 'klein' },
            { id: 'huge', target_type: 'person', target_id: 'p1', text: 'x'.repeat(5_000_000) },
            { id: 'small-after', target_type: 'person', target_id: 'p1', text: 'ook klein' },
          ],
        ],
      ])
      const blocks = await buildBaseline(db)
      expect(tablesOf(blocks)).toEqual([['settings', 'persons', 'notes'], ['notes'], ['notes']])
      expect(blocks.map((block) => block.notes.map((note) => note.id))).toEqual([['small-before'], ['huge'], ['small-after']])
    })
  })

  it('reads a table 500 rows at a time and asks once more before the next table', async () => {
    await withTrees(1, async (db) => {
      const rows = Array.from({ length: 1200 }, (_, index) => [`p${index}`, 'U', 'x', 'x'])
      await db.executeBatch([{ sql: 'INSERT INTO persons (id, sex, created_at, updated_at) VALUES (?, ?, ?, ?)', rows }])
      const personReads: number[] = []
      const counting = {
        async query(sql: string, params?: Row[keyof Row][]) {
          const answer = await db.query(sql, params)
          if (sql.includes('FROM persons ')) personReads.push(answer.length)
          return answer
        },
      } as Pick<TreeDb, 'query'>
      const built = await buildBaselineBlock(counting, null)
      expect(personReads).toEqual([500, 500, 200, 0])
      expect(built.tables.persons.map((person) => person.id)).toEqual(rows.map(([id]) => id))
      expect(built.next).toBeNull()
    })
  })
})

describe('loading a baseline', () => {
  it('lets the hub settings replace the seeded ones and keeps a seeded variant once', async () => {
    await withTrees(1, async (db) => {
      const [seeded] = await db.query('SELECT kind, canonical, variant FROM name_variants WHERE is_builtin = 1 LIMIT 1')
      await db.executeBatch(
        baselineStatements([
          {
            settings: [{ key: 'rules', value: '{"profile":"hub","overrides":{}}' }],
            name_variants: [{ id: 'from-hub', ...seeded, is_builtin: 0 }],
          },
        ]),
      )
      expect(await db.query("SELECT value FROM settings WHERE key = 'rules'")).toEqual([{ value: '{"profile":"hub","overrides":{}}' }])
      expect(await db.query('SELECT is_builtin FROM name_variants WHERE kind = ? AND canonical = ? AND variant = ?', [
        seeded.kind,
        seeded.canonical,
        seeded.variant,
      ])).toEqual([{ is_builtin: 1 }])
    })
  })

  it('takes only rows that travel, whatever else the hub sends', async () => {
    await withTrees(1, async (db) => {
      const before = await db.query('SELECT * FROM meta ORDER BY key')
      await db.executeBatch(
        baselineStatements([
          {
            settings: [
              { key: 'ai.enabled', value: 'true' },
              { key: 'locale', value: '"en"' },
            ],
            religions: [{ id: 'fake-builtin', name: 'Nep', is_builtin: 1 }],
            meta: [{ key: 'hub_tree_id', value: 'elsewhere' }],
            changes: [{ seq: 1 }],
            ai_proposals: [{ id: 'x' }],
            persons: [{ id: 'p1', created_at: 'x', updated_at: 'x' }],
          },
        ]),
      )
      expect(await db.query("SELECT key, value FROM settings WHERE key IN ('ai.enabled', 'locale')")).toEqual([{ key: 'locale', value: '"nl"' }])
      expect(await db.query("SELECT id FROM religions WHERE id = 'fake-builtin'")).toEqual([])
      expect(await db.query('SELECT * FROM meta ORDER BY key')).toEqual(before)
      expect(await db.query('SELECT id FROM persons')).toEqual([{ id: 'p1' }])
    })
  })

  it('leaves the tree as it was when one row cannot be written', async () => {
    await withTrees(1, async (db) => {
      const load = baselineStatements([
        { persons: [{ id: 'p1', created_at: 'x', updated_at: 'x' }] },
        { names: [{ id: 'n1', person_id: 'p1', no_such_column: 'x' }] },
      ])
      await expect(db.executeBatch(load)).rejects.toThrow(/no_such_column/)
      expect(await db.query('SELECT id FROM persons')).toEqual([])
    })
  })
})
