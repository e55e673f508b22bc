import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { insertStatement } from '@/tree/statements'
import type { Row } from '@/tree/sql'
import { indexEntries, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { searchIndexRebuildStatements, searchIndexUpdateStatements } from './searchIndexStatements'

const { home } = useBackend()

const tree = useEngineTreePerTest(home)

const stamps = { created_at: 'c', updated_at: 'u' }

/** Writes the rows and refreshes the index for them in one batch, as the bus does. */
async function write(rows: [string, Row][]): Promise<void> {
  await tree.db.executeBatch([
    ...rows.map(([table, row]) => insertStatement(table, row)),
    ...searchIndexUpdateStatements(rows.map(([table, row]) => ({ table, row }))),
  ])
}

const entriesOf = async (entityId: string) =>
  (await indexEntries(tree.db)).filter((entry) => entry.entity_id === entityId).map(({ person_id, field, content }) => [person_id, field, content])

describe('index entries', () => {
  // Missing parts count as empty texts between single blanks; only the ends are trimmed.
  it('give a person one name entry per name row, also an empty one, and none once removed', async () => {
    await write([
      ['persons', { id: 'p1', ...stamps }],
      ['names', { id: 'n1', person_id: 'p1', given: 'Jan', prefix: 'de', surname: 'Vries' }],
      ['names', { id: 'n2', person_id: 'p1' }],
    ])
    expect(await entriesOf('p1')).toEqual([
      ['p1', 'name', ''],
      ['p1', 'name', 'Jan  de Vries'],
    ])
    await tree.db.executeBatch([
      { sql: 'DELETE FROM names' },
      { sql: 'DELETE FROM persons' },
      ...searchIndexUpdateStatements([{ table: 'persons', row: { id: 'p1' } }]),
    ])
    expect(await entriesOf('p1')).toEqual([])
  })

  it('give a fact a type entry but none for an empty description or a missing place', async () => {
    await write([
      ['persons', { id: 'p1', ...stamps }],
      ['facts', { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'OCCU', description: '', ...stamps }],
    ])
    expect(await entriesOf('f1')).toEqual([['p1', 'type', 'OCCU']])
  })

  it('name a participant by its text, else by the person first name row, else not at all', async () => {
    await write([
      ['persons', { id: 'p1', ...stamps }],
      ['persons', { id: 'p2', ...stamps }],
      ['names', { id: 'n2a', person_id: 'p2', given: 'Sjoerd', surname: 'Bakker', sort_order: 1 }],
      ['names', { id: 'n2b', person_id: 'p2', given: 'Sjoerd Jans', surname: 'Bakker', is_primary: 1, sort_order: 2 }],
      ['facts', { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BAPM', custom_type: 'Doop', ...stamps }],
      ['fact_participants', { id: 'fp1', fact_id: 'f1', person_id: 'p2', role: 'witness' }],
      ['fact_participants', { id: 'fp2', fact_id: 'f1', name_text: 'de koster', role: 'witness' }],
      ['fact_participants', { id: 'fp3', fact_id: 'f1', role: 'other' }],
    ])
    expect(await entriesOf('f1')).toEqual([
      ['p1', 'participant', 'Sjoerd Jans Bakker'],
      ['p1', 'participant', 'de koster'],
      ['p1', 'type', 'Doop'],
    ])
  })

  it('give a note on a fact the person owning the fact, and none for a relationship fact', async () => {
    await write([
      ['persons', { id: 'p1', ...stamps }],
      ['persons', { id: 'p2', ...stamps }],
      ['relationships', { id: 'r1', person1_id: 'p2', ...stamps }],
      ['facts', { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', ...stamps }],
      ['facts', { id: 'f2', owner_type: 'relationship', owner_id: 'r1', type: 'MARR', ...stamps }],
      ['notes', { id: 'no1', target_type: 'fact', target_id: 'f1', text: 'thuis geboren', ...stamps }],
      ['notes', { id: 'no2', target_type: 'fact', target_id: 'f2', field: 'ai:story', text: 'in de kerk', ...stamps }],
    ])
    expect(await entriesOf('no1')).toEqual([['p1', 'note', 'thuis geboren']])
    expect(await entriesOf('no2')).toEqual([[null, 'ai:story', 'in de kerk']])
    expect(await entriesOf('f2')).toEqual([['p2', 'type', 'MARR']])
  })

  it('follow a renamed place in the facts at it, in the same batch', async () => {
    await write([
      ['persons', { id: 'p1', ...stamps }],
      ['places', { id: 'pl1', name: 'Leeuwarden' }],
      ['facts', { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', place_id: 'pl1', ...stamps }],
      ['facts', { id: 'f2', owner_type: 'person', owner_id: 'p1', type: 'DEAT', place_id: 'pl1', ...stamps }],
    ])
    await tree.db.executeBatch([
      { sql: "UPDATE places SET name = 'Ljouwert' WHERE id = 'pl1'" },
      ...searchIndexUpdateStatements([{ table: 'places', row: { id: 'pl1' } }]),
    ])
    const placeEntries = (await indexEntries(tree.db)).filter((entry) => entry.field === 'place' || entry.entity_type === 'place')
    expect(placeEntries.map((entry) => [entry.entity_id, entry.content])).toEqual([
      ['f1', 'Ljouwert'],
      ['f2', 'Ljouwert'],
      ['pl1', 'Ljouwert'],
    ])
  })

  it('of sources, media and links come from their own columns', async () => {
    await write([
      ['persons', { id: 'p1', ...stamps }],
      ['sources', { id: 's1', title: 'Bevolkingsregister', archive_ref: 'inv. 12', ...stamps }],
      ['media', { id: 'm1', file_name: 'x.jpg', original_name: 'akte.jpg', created_at: 'c' }],
      ['links', { id: 'l1', target_type: 'person', target_id: 'p1', url: 'https://example.org', title: 'Graf' }],
    ])
    expect(await entriesOf('s1')).toEqual([
      [null, 'archive_ref', 'inv. 12'],
      [null, 'title', 'Bevolkingsregister'],
    ])
    expect(await entriesOf('m1')).toEqual([[null, 'file', 'akte.jpg']])
    expect(await entriesOf('l1')).toEqual([
      ['p1', 'title', 'Graf'],
      ['p1', 'url', 'https://example.org'],
    ])
    const incremental = await indexEntries(tree.db)
    await tree.db.executeBatch(searchIndexRebuildStatements())
    expect(await indexEntries(tree.db)).toEqual(incremental)
  })
})

describe('a refresh of many records at once', () => {
  it('leaves the index as a rebuild would, in parts that each walk the entries once', async () => {
    const count = 1_201
    const rows: [string, Row][] = []
    for (let i = 0; i < count; i++) {
      rows.push(['persons', { id: `p${i}`, ...stamps }], ['names', { id: `n${i}`, person_id: `p${i}`, given: `Jan${i}` }])
      rows.push(['notes', { id: `no${i}`, target_type: 'person', target_id: `p${i}`, text: `Notitie ${i}`, ...stamps }])
    }
    await write(rows)
    const refreshed = await indexEntries(tree.db)
    await tree.db.executeBatch(searchIndexRebuildStatements())
    expect(refreshed).toEqual(await indexEntries(tree.db))
    expect(refreshed).toHaveLength(count * 2)
    const deletes = searchIndexUpdateStatements(rows.map(([table, row]) => ({ table, row }))).filter((s) => s.sql.startsWith('DELETE'))
    expect(deletes.length).toBeLessThan(10)
  })
})

describe('a rebuild', () => {
  const schemaOfIndex = () => tree.db.query("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name LIKE '%search_index%' ORDER BY name")

  it('gives every kind of entry the refreshes gave, leaves the schema as it was and can be refreshed and searched after', async () => {
    await write([
      ['persons', { id: 'p1', ...stamps }],
      ['persons', { id: 'p2', ...stamps }],
      ['names', { id: 'n1', person_id: 'p1', given: 'Jan', nickname: 'Jantje', prefix: 'de', surname: 'Vries', title: 'ds.' }],
      ['names', { id: 'n2', person_id: 'p2', given: 'Sjoerd', surname: 'Bakker', is_primary: 1 }],
      ['relationships', { id: 'r1', person1_id: 'p2', ...stamps }],
      ['places', { id: 'pl1', name: 'Leeuwarden', sort_as: 'Ljouwert' }],
      ['institutions', { id: 'i1', name: 'Grote Kerk' }],
      [
        'facts',
        {
          id: 'f1',
          owner_type: 'person',
          owner_id: 'p1',
          type: 'BAPM',
          custom_type: 'Doop',
          place_id: 'pl1',
          institution_id: 'i1',
          description: 'thuis',
          cause: 'koorts',
          address: 'Nieuwestad 1',
          ...stamps,
        },
      ],
      ['facts', { id: 'f2', owner_type: 'relationship', owner_id: 'r1', type: 'MARR', place_id: 'pl1', ...stamps }],
      ['fact_participants', { id: 'fp1', fact_id: 'f1', person_id: 'p2', role: 'witness' }],
      ['fact_participants', { id: 'fp2', fact_id: 'f1', name_text: 'de koster', role: 'witness' }],
      ['notes', { id: 'no1', target_type: 'fact', target_id: 'f1', text: 'geboren in de nacht', ...stamps }],
      ['notes', { id: 'no2', target_type: 'person', target_id: 'p2', field: 'ai:story', text: 'boer', ...stamps }],
      ['sources', { id: 's1', title: 'Doopboek', author: 'Kerkeraad', repository: 'Tresoar', ...stamps }],
      ['media', { id: 'm1', file_name: 'x.jpg', original_name: 'akte.jpg', title: 'Akte', created_at: 'c' }],
      ['links', { id: 'l1', target_type: 'person', target_id: 'p1', url: 'https://example.org', title: 'Graf' }],
    ])
    const refreshed = await indexEntries(tree.db)
    const schema = await schemaOfIndex()
    expect(new Set(refreshed.map((entry) => entry.entity_type))).toEqual(new Set(['person', 'fact', 'place', 'note', 'source', 'media', 'link']))

    for (let rebuilds = 0; rebuilds < 2; rebuilds++) await tree.db.executeBatch(searchIndexRebuildStatements())
    expect(await indexEntries(tree.db)).toEqual(refreshed)
    expect(await schemaOfIndex()).toEqual(schema)

    await tree.db.executeBatch([
      { sql: "UPDATE places SET name = 'Snits' WHERE id = 'pl1'" },
      ...searchIndexUpdateStatements([{ table: 'places', row: { id: 'pl1' } }]),
    ])
    const matched = await tree.db.query("SELECT entity_id FROM search_index WHERE search_index MATCH 'snits' ORDER BY 1")
    expect(matched.map((row) => row.entity_id)).toEqual(['f1', 'f2', 'pl1'])
  })
})
