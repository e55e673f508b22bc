import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { deleteUnused, replaceInField } from './commands'
import { findReplacePreview, type ReplaceOptions } from './queries/findReplacePreview'
import { findUnused } from './queries/findUnused'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const surnames = async () => (await tree.db.query('SELECT surname FROM names ORDER BY id')).map((row) => row.surname)

describe('find and replace', () => {
  const ij: ReplaceOptions = { field: 'surname', find: 'ij', replace: 'y', wholeWord: true, caseSensitive: false }

  beforeEach(async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }, { id: 'p2' }, { id: 'p3' }]],
      [
        'names',
        [
          { id: 'a', person_id: 'p1', given: 'Jan', surname: 'ij' },
          { id: 'b', person_id: 'p2', given: 'Piet', surname: 'Dijk' },
          { id: 'c', person_id: 'p3', given: 'Klaas', surname: 'IJ' },
        ],
      ],
    ])
  })

  it('changes whole words only, as one command that one undo takes back', async () => {
    const before = await treeState(tree.db)
    expect((await findReplacePreview(tree.db, ij)).map((row) => row.id)).toEqual(['a', 'c'])
    const { result } = await tree.bus.execute(replaceInField, ij)
    expect(result).toBe(2)
    expect(await surnames()).toEqual(['y', 'Dijk', 'y'])
    expect(await loggedLabels(tree.db)).toEqual(['Zoeken en vervangen: "ij" → "y" (2×)'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('works out the changes from the data as it stands when it runs', async () => {
    await tree.db.executeBatch([{ sql: "UPDATE names SET surname = 'Dijk' WHERE id = 'c'", params: [] }])
    const { result } = await tree.bus.execute(replaceInField, { ...ij, wholeWord: false })
    expect(result).toBe(3)
    expect(await surnames()).toEqual(['y', 'Dyk', 'Dyk'])
  })

  it('refuses a field outside its table before any SQL is built', async () => {
    const before = await treeState(tree.db)
    await expect(tree.bus.execute(replaceInField, { ...ij, field: 'surname FROM names --' as never })).rejects.toThrow('unknown replace field')
    expect(await treeState(tree.db)).toEqual(before)
  })
})

describe('unused places, sources and institutions', () => {
  beforeEach(async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }]],
      [
        'places',
        [
          { id: 'pl-fact', name: 'Aalsum' },
          { id: 'pl-parent', name: 'Friesland' },
          { id: 'pl-child', name: 'Dokkum', parent_id: 'pl-parent' },
          { id: 'pl-inst', name: 'Ee' },
          { id: 'pl-free', name: 'Wier' },
        ],
      ],
      [
        'institutions',
        [
          { id: 'in-used', name: 'Grote Kerk', place_id: 'pl-inst' },
          { id: 'in-free', name: 'Kapel' },
        ],
      ],
      [
        'sources',
        [
          { id: 's-used', title: 'Doopboek' },
          { id: 's-free', title: 'Almanak' },
        ],
      ],
      [
        'facts',
        [
          { id: 'f1', owner_type: 'person', owner_id: 'p1', type: 'BIRT', place_id: 'pl-fact', institution_id: 'in-used' },
          { id: 'f2', owner_type: 'person', owner_id: 'p1', type: 'DEAT', place_id: 'pl-child' },
        ],
      ],
      ['citations', [{ id: 'c1', source_id: 's-used', target_type: 'person', target_id: 'p1' }]],
      ['media', [{ id: 'm1', file_name: 'kaart.jpg' }]],
      [
        'notes',
        [
          { id: 'n-place', target_type: 'place', target_id: 'pl-free', text: 'verdwenen dorp' },
          { id: 'n-source', target_type: 'source', target_id: 's-free', text: 'zoekgeraakt' },
          { id: 'n-kept', target_type: 'place', target_id: 'pl-fact', text: 'blijft' },
        ],
      ],
      ['media_links', [{ id: 'l1', media_id: 'm1', target_type: 'place', target_id: 'pl-free' }]],
      ['extensions', [{ id: 'x1', target_type: 'institution', target_id: 'in-free', tag: '_X', raw_lines: '1 _X y' }]],
    ])
  })

  it('lists only records nothing refers to, by name', async () => {
    expect(await findUnused(tree.db)).toEqual({
      places: [{ id: 'pl-free', name: 'Wier' }],
      sources: [{ id: 's-free', name: 'Almanak' }],
      institutions: [{ id: 'in-free', name: 'Kapel' }],
    })
  })

  it('removes them with their notes, media links and extensions; one undo restores all', async () => {
    const before = await treeState(tree.db)
    const { result } = await tree.bus.execute(deleteUnused, { placeIds: ['pl-free', 'pl-fact'], sourceIds: ['s-free', 's-used'], institutionIds: ['in-free', 'in-used'] })
    expect(result).toBe(3)
    expect(await findUnused(tree.db)).toEqual({ places: [], sources: [], institutions: [] })
    expect((await tree.db.query('SELECT id FROM places ORDER BY id')).map((row) => row.id)).toEqual(['pl-child', 'pl-fact', 'pl-inst', 'pl-parent'])
    expect((await tree.db.query('SELECT id FROM notes')).map((row) => row.id)).toEqual(['n-kept'])
    expect(await tree.db.query('SELECT id FROM media_links UNION ALL SELECT id FROM extensions')).toEqual([])
    expect((await tree.db.query('SELECT id FROM media')).map((row) => row.id)).toEqual(['m1'])
    expect(await loggedLabels(tree.db)).toEqual(['Overbodige gegevens verwijderd (3)'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('keeps a record that gained a reference, and frees a place only in the next run', async () => {
    await insertRows(tree.db, [['citations', [{ id: 'c2', source_id: 's-free', target_type: 'person', target_id: 'p1' }]]])
    await tree.db.executeBatch([{ sql: "UPDATE institutions SET place_id = 'pl-free' WHERE id = 'in-free'", params: [] }])
    const { result } = await tree.bus.execute(deleteUnused, { placeIds: ['pl-free'], sourceIds: ['s-free'], institutionIds: ['in-free'] })
    expect(result).toBe(1)
    expect(await findUnused(tree.db)).toEqual({ places: [{ id: 'pl-free', name: 'Wier' }], sources: [], institutions: [] })
    expect((await tree.bus.execute(deleteUnused, { placeIds: ['pl-free'], sourceIds: [], institutionIds: [] })).result).toBe(1)
  })

  it('finds a source unused once its only citation is gone', async () => {
    await tree.db.executeBatch([{ sql: "DELETE FROM citations WHERE id = 'c1'", params: [] }])
    expect((await findUnused(tree.db)).sources.map((source) => source.id)).toEqual(['s-free', 's-used'])
  })
})
