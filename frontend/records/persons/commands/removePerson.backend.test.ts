import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import type { TreeDb } from '@/tree/TreeDb'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { removePerson } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const stamp = '2026-01-01T00:00:00.000Z'

/** The record tables together with the tool tables that hold persons. */
async function wholeTree(db: TreeDb) {
  const state = await treeState(db)
  for (const table of ['ai_proposals', 'not_duplicates', 'validation_exceptions']) state[table] = await db.query(`SELECT * FROM ${table} ORDER BY 1, 2`)
  return state
}

/**
 * Piet (p) with two names, a birth and a residence, a spouse (s) with whom he has a
 * marriage and a child (c), a father (f), a relationship of his own without partner,
 * and everything that can hang on him and his records; Otto (o) has Piet as witness.
 */
async function pietsTree(db: TreeDb) {
  await insertRows(db, [
    ['persons', ['p', 's', 'c', 'f', 'o'].map((id) => ({ id }))],
    [
      'names',
      [
        { id: 'n2', person_id: 'p', given: 'Pieter', surname: 'Visser', is_primary: 0, sort_order: 1 },
        { id: 'n1', person_id: 'p', given: 'Piet', surname: 'Visser', is_primary: 1, sort_order: 0 },
        { id: 'no', person_id: 'o', given: 'Otto' },
      ],
    ],
    ['sources', [{ id: 'src', title: 'Doopboek' }]],
    ['media', [{ id: 'm', file_name: 'akte.jpg' }]],
    ['places', [{ id: 'pl', name: 'Sneek' }]],
    ['groups', [{ id: 'g', name: 'Vissers' }]],
    ['relationships', [
      { id: 'r-sp', person1_id: 'p', person2_id: 's' },
      { id: 'r-alone', person1_id: 'p', person2_id: null, sort_order: 1 },
    ]],
    [
      'parent_child',
      [
        { id: 'pc-pc', child_id: 'c', parent_id: 'p', relationship_id: 'r-sp' },
        { id: 'pc-sc', child_id: 'c', parent_id: 's', relationship_id: 'r-sp' },
        { id: 'pc-fp', child_id: 'p', parent_id: 'f' },
      ],
    ],
    [
      'facts',
      [
        { id: 'birth', owner_type: 'person', owner_id: 'p', type: 'BIRT', place_id: 'pl' },
        { id: 'resi', owner_type: 'person', owner_id: 'p', type: 'RESI', sort_order: 1 },
        { id: 'otto', owner_type: 'person', owner_id: 'o', type: 'BAPM' },
        { id: 'marr', owner_type: 'relationship', owner_id: 'r-sp', type: 'MARR' },
        { id: 'alone', owner_type: 'relationship', owner_id: 'r-alone', type: 'EVEN' },
      ],
    ],
    [
      'fact_participants',
      [
        { id: 'fp-self', fact_id: 'birth', person_id: 'p', role: 'principal' },
        { id: 'fp-o', fact_id: 'birth', person_id: 'o', role: 'witness' },
        { id: 'fp-w1', fact_id: 'otto', person_id: 'p', role: 'witness' },
        { id: 'fp-w2', fact_id: 'marr', person_id: 'p', name_text: 'P. Visser', role: 'witness' },
      ],
    ],
    [
      'citations',
      [
        { id: 'ci-p', source_id: 'src', target_type: 'person', target_id: 'p' },
        { id: 'ci-n', source_id: 'src', target_type: 'name', target_id: 'n1' },
        { id: 'ci-f', source_id: 'src', target_type: 'fact', target_id: 'birth' },
        { id: 'ci-pc', source_id: 'src', target_type: 'parent_child', target_id: 'pc-fp' },
        { id: 'ci-r', source_id: 'src', target_type: 'relationship', target_id: 'r-alone' },
        { id: 'ci-keep', source_id: 'src', target_type: 'parent_child', target_id: 'pc-sc' },
      ],
    ],
    [
      'notes',
      [
        { id: 'no-p', target_type: 'person', target_id: 'p', text: 'zeeman' },
        { id: 'no-f', target_type: 'fact', target_id: 'resi', text: 'aan de gracht' },
        { id: 'no-n', target_type: 'name', target_id: 'n2', text: 'doopnaam' },
        { id: 'no-ci', target_type: 'citation', target_id: 'ci-p', text: 'blad 3' },
        { id: 'no-pc', target_type: 'parent_child', target_id: 'pc-pc', text: 'erkend' },
        { id: 'no-r', target_type: 'relationship', target_id: 'r-alone', text: 'los' },
      ],
    ],
    ['ai_note_marks', [{ id: 'mark', note_id: 'no-p', fragment_text: 'zeeman', fragment_hash: 'h', created_at: stamp }]],
    [
      'media_links',
      [
        { id: 'ml-p', media_id: 'm', target_type: 'person', target_id: 'p', is_primary: 1 },
        { id: 'ml-f', media_id: 'm', target_type: 'fact', target_id: 'birth' },
      ],
    ],
    [
      'links',
      [
        { id: 'ln-p', target_type: 'person', target_id: 'p', url: 'https://example.org/p' },
        { id: 'ln-f', target_type: 'fact', target_id: 'resi', url: 'https://example.org/f' },
      ],
    ],
    ['extensions', [{ id: 'x-p', target_type: 'person', target_id: 'p', tag: '_MILT', raw_lines: '1 _MILT ja' }]],
    ['religions', [{ id: 'rel', name: 'Doopsgezind' }]],
    ['person_religions', [{ id: 'pr', person_id: 'p', religion_id: 'rel' }]],
    ['todos', [{ id: 't', person_id: 'p', text: 'Zoek de doop', created_at: stamp }]],
    ['group_members', [{ group_id: 'g', person_id: 'p' }]],
    ['not_duplicates', [{ person_a: 'o', person_b: 'p' }]],
    ['validation_exceptions', [{ id: 've', rule_id: 'age', target_type: 'person', target_id: 'p', created_at: stamp }]],
    [
      'ai_proposals',
      [
        { id: 'ai-p', kind: 'fact', target_type: 'person', target_id: 'p', payload_json: '{}', created_at: stamp },
        { id: 'ai-f', kind: 'fact', target_type: 'fact', target_id: 'resi', payload_json: '{}', created_at: stamp },
        { id: 'ai-o', kind: 'fact', target_type: 'person', target_id: 'o', payload_json: '{}', created_at: stamp },
      ],
    ],
  ])
}

const ids = async (db: TreeDb, table: string) => (await db.query(`SELECT id FROM ${table} ORDER BY id`)).map((row) => row.id)

describe('removing a person', () => {
  it('takes everything that hangs on the person, logged row by row, and one undo restores every table exactly', async () => {
    await pietsTree(tree.db)
    const before = await wholeTree(tree.db)
    await tree.bus.execute(removePerson, { id: 'p', displayName: 'Piet Visser' })
    expect(await loggedLabels(tree.db)).toEqual(['Persoon verwijderd: Piet Visser'])

    expect(await ids(tree.db, 'persons')).toEqual(['c', 'f', 'o', 's'])
    expect(await ids(tree.db, 'names')).toEqual(['no'])
    expect(await ids(tree.db, 'facts')).toEqual(['marr', 'otto'])
    expect(await ids(tree.db, 'citations')).toEqual(['ci-keep'])
    expect(await ids(tree.db, 'notes')).toEqual([])
    for (const table of ['media_links', 'links', 'extensions', 'person_religions', 'todos', 'group_members', 'not_duplicates', 'validation_exceptions', 'ai_note_marks']) {
      expect(await tree.db.query(`SELECT * FROM ${table}`), table).toEqual([])
    }
    expect(await ids(tree.db, 'ai_proposals')).toEqual(['ai-o'])
    // The spouse keeps the couple and its child; the relationship of Piet alone is gone.
    expect(await tree.db.query('SELECT id, person1_id, person2_id FROM relationships')).toEqual([{ id: 'r-sp', person1_id: null, person2_id: 's' }])
    expect(await tree.db.query('SELECT id, relationship_id FROM parent_child')).toEqual([{ id: 'pc-sc', relationship_id: 'r-sp' }])
    // A witness becomes a name: the first stored name, or the name text it already had.
    expect(await tree.db.query('SELECT id, person_id, name_text FROM fact_participants ORDER BY id')).toEqual([
      { id: 'fp-w1', person_id: null, name_text: 'Pieter Visser' },
      { id: 'fp-w2', person_id: null, name_text: 'P. Visser' },
    ])

    await tree.bus.undo()
    expect(await wholeTree(tree.db)).toEqual(before)
  })

  it('removes the last partner of a couple together with the relationship, and clears the children\'s links', async () => {
    await pietsTree(tree.db)
    await tree.bus.execute(removePerson, { id: 's' })
    const between = await wholeTree(tree.db)
    expect(await tree.db.query('SELECT id, person1_id, person2_id FROM relationships ORDER BY id')).toEqual([
      { id: 'r-alone', person1_id: 'p', person2_id: null },
      { id: 'r-sp', person1_id: 'p', person2_id: null },
    ])
    await tree.bus.execute(removePerson, { id: 'p' })
    expect(await tree.db.query('SELECT * FROM relationships')).toEqual([])
    expect(await ids(tree.db, 'facts')).toEqual(['otto'])
    expect(await loggedLabels(tree.db)).toEqual(['Persoon verwijderd'])
    await tree.bus.undo()
    expect(await wholeTree(tree.db)).toEqual(between)
  })

  it('refuses a person that does not exist and writes nothing', async () => {
    await expect(tree.bus.execute(removePerson, { id: 'nobody' })).rejects.toThrow('person nobody does not exist')
    expect(await loggedLabels(tree.db)).toEqual([])
  })
})
