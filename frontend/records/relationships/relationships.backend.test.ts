import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels, loggedOps } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { changeRows, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addParent, createRelationship, removeParent, removeRelationship, unlinkPartner, updateParentLink, updateRelationship } from './commands'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const persons = (...ids: string[]) => ['persons', ids.map((id) => ({ id }))] as const

/** The child's links as "parent relationship order", by parent. */
async function linksOf(childId: string): Promise<string[]> {
  const rows = await tree.db.query('SELECT parent_id, relationship_id, child_order FROM parent_child WHERE child_id = ? ORDER BY parent_id', [childId])
  return rows.map((row) => `${row.parent_id} ${row.relationship_id ?? '-'} ${row.child_order}`)
}

describe('adding a parent', () => {
  // H becomes a parent of the child k; W is its mother; x is somebody else.
  it.each<[string, Row[], Row[], string[]]>([
    [
      'without a relationship with the mother takes the child out of her couple with a missing partner',
      [{ id: 'r-w', person1_id: 'w', person2_id: null }],
      [
        { id: 'l-w', child_id: 'k', parent_id: 'w', relationship_id: 'r-w' },
        { id: 'l-h', child_id: 'other', parent_id: 'h', child_order: 4 },
      ],
      ['h - 5', 'w - 0'],
    ],
    [
      'with a relationship with the mother puts both links in it, numbered within it',
      [{ id: 'r-hw', person1_id: 'h', person2_id: 'w' }],
      [
        { id: 'l-w', child_id: 'k', parent_id: 'w' },
        { id: 'l-o', child_id: 'other', parent_id: 'h', relationship_id: 'r-hw', child_order: 2 },
      ],
      ['h r-hw 3', 'w r-hw 0'],
    ],
    [
      'with a relationship with the mother takes the child out of her couple with another',
      [
        { id: 'r-wx', person1_id: 'w', person2_id: 'x', sort_order: 0 },
        { id: 'r-hw', person1_id: 'w', person2_id: 'h', sort_order: 1 },
      ],
      [{ id: 'l-w', child_id: 'k', parent_id: 'w', relationship_id: 'r-wx' }],
      ['h r-hw 0', 'w r-wx 0'],
    ],
    [
      'without any relationship leaves the mother\'s link alone when it names none',
      [],
      [{ id: 'l-w', child_id: 'k', parent_id: 'w', child_order: 7 }],
      ['h - 0', 'w - 7'],
    ],
    [
      'keeps the child in a couple the new parent belongs to',
      [{ id: 'r-hx', person1_id: 'h', person2_id: 'x' }],
      [{ id: 'l-w', child_id: 'k', parent_id: 'w', relationship_id: 'r-hx' }],
      ['h - 0', 'w r-hx 0'],
    ],
  ])('%s', async (_case, relationships, links, expected) => {
    await insertRows(tree.db, [persons('k', 'h', 'w', 'x', 'other'), ['relationships', relationships], ['parent_child', links]])
    const before = await treeState(tree.db)
    await tree.bus.execute(addParent, { childId: 'k', parentId: 'h' })
    expect(await linksOf('k')).toEqual(expected)
    expect(await loggedLabels(tree.db)).toEqual(['Ouder gekoppeld'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it.each([
    ['a person as their own parent', { childId: 'a', parentId: 'a' }, 'a person cannot be their own parent'],
    ['a grandchild as parent of the grandparent', { childId: 'a', parentId: 'c' }, 'a descendant cannot become a parent (that would make a cycle)'],
    ['a parent twice', { childId: 'b', parentId: 'a' }, 'this parent is already linked to the child'],
    ['a parent who does not exist', { childId: 'b', parentId: 'nobody' }, 'child or parent does not exist'],
    ['a child within a couple of which it is a partner', { childId: 'c', parentId: 'x', relationshipId: 'r-cx' }, 'a person cannot be their own parent'],
    ['a relationship that does not exist', { childId: 'c', parentId: 'x', relationshipId: 'gone' }, 'relationship gone does not exist'],
  ])('refuses %s and writes nothing', async (_case, args, text) => {
    await insertRows(tree.db, [
      persons('a', 'b', 'c', 'x'),
      ['relationships', [{ id: 'r-cx', person1_id: 'c', person2_id: 'x' }]],
      [
        'parent_child',
        [
          { id: 'ab', child_id: 'b', parent_id: 'a' },
          { id: 'bc', child_id: 'c', parent_id: 'b' },
        ],
      ],
    ])
    await expect(tree.bus.execute(addParent, args)).rejects.toThrow(text)
    expect(await changeRows(tree.db)).toEqual([])
  })

  it('finds a cycle through links that already run in a circle without walking forever', async () => {
    await insertRows(tree.db, [
      persons('a', 'b', 'c', 'd'),
      [
        'parent_child',
        [
          { id: 'ab', child_id: 'b', parent_id: 'a' },
          { id: 'ba', child_id: 'a', parent_id: 'b' },
          { id: 'bc', child_id: 'c', parent_id: 'b' },
        ],
      ],
    ])
    await expect(tree.bus.execute(addParent, { childId: 'a', parentId: 'c' })).rejects.toThrow('that would make a cycle')
    await tree.bus.execute(addParent, { childId: 'a', parentId: 'd' })
    expect(await linksOf('a')).toEqual(['b - 0', 'd - 0'])
  })
})

describe('removing and changing parent links', () => {
  async function couplesChild() {
    await insertRows(tree.db, [
      persons('h', 'w', 'k'),
      ['relationships', [{ id: 'r', person1_id: 'h', person2_id: 'w' }]],
      [
        'parent_child',
        [
          { id: 'l-h', child_id: 'k', parent_id: 'h', relationship_id: 'r' },
          { id: 'l-w', child_id: 'k', parent_id: 'w', relationship_id: 'r' },
        ],
      ],
      ['sources', [{ id: 's', title: 'Doopboek' }]],
      [
        'citations',
        [
          { id: 'c-h', source_id: 's', target_type: 'parent_child', target_id: 'l-h' },
          { id: 'c-w', source_id: 's', target_type: 'parent_child', target_id: 'l-w' },
        ],
      ],
      ['notes', [{ id: 'n-h', target_type: 'parent_child', target_id: 'l-h', text: 'erkend' }]],
    ])
  }

  it('takes the father of a couple\'s child away with his link\'s citations and notes; the mother\'s link leaves the couple', async () => {
    await couplesChild()
    const before = await treeState(tree.db)
    await tree.bus.execute(removeParent, { childId: 'k', parentId: 'h' })
    expect(await linksOf('k')).toEqual(['w - 0'])
    expect(await tree.db.query('SELECT id FROM citations')).toEqual([{ id: 'c-w' }])
    expect(await tree.db.query('SELECT id FROM notes')).toEqual([])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
    await expect(tree.bus.execute(removeParent, { childId: 'h', parentId: 'k' })).rejects.toThrow('these persons are not linked as child and parent')
  })

  it('changes a link\'s type and certainty, and logs nothing when they stand as given', async () => {
    await couplesChild()
    await tree.bus.execute(updateParentLink, { childId: 'k', parentId: 'h', type: 'biological', certainty: 3 })
    expect(await changeRows(tree.db)).toEqual([])
    await tree.bus.execute(updateParentLink, { childId: 'k', parentId: 'h', type: 'adoptive' })
    expect(await tree.db.query("SELECT type, certainty FROM parent_child WHERE id = 'l-h'")).toEqual([{ type: 'adoptive', certainty: 3 }])
    expect(await loggedLabels(tree.db)).toEqual(['Ouder-kindrelatie gewijzigd'])
  })
})

describe('relationships', () => {
  it('are numbered among all relationships of the first partner, in either place, and may lack a partner', async () => {
    await insertRows(tree.db, [persons('a', 'b', 'c'), ['relationships', [{ id: 'r0', person1_id: 'c', person2_id: 'a', sort_order: 4 }]]])
    const { result: id } = await tree.bus.execute(createRelationship, { person1Id: 'a' })
    expect(await tree.db.query('SELECT type, person1_id, person2_id, certainty, sort_order FROM relationships WHERE id = ?', [id])).toEqual([
      { type: 'marriage', person1_id: 'a', person2_id: null, certainty: 3, sort_order: 5 },
    ])
    const { result: second } = await tree.bus.execute(createRelationship, { person1Id: 'b', person2Id: 'c', type: 'cohabitation', certainty: 1 })
    expect(await tree.db.query('SELECT type, sort_order FROM relationships WHERE id = ?', [second])).toEqual([{ type: 'cohabitation', sort_order: 0 }])
    expect(await loggedLabels(tree.db)).toEqual(['Partner gekoppeld'])
  })

  it.each([
    ['a person as their own partner', () => tree.bus.execute(createRelationship, { person1Id: 'a', person2Id: 'a' }), 'a person cannot be their own partner'],
    ['a partner who does not exist', () => tree.bus.execute(createRelationship, { person1Id: 'a', person2Id: 'nobody' }), 'person nobody does not exist'],
    ['a change that puts one person on both sides', () => tree.bus.execute(updateRelationship, { id: 'r', person2Id: 'a' }), 'a person cannot be their own partner'],
    ['a couple\'s child made one of its partners', () => tree.bus.execute(updateRelationship, { id: 'r', person1Id: 'k' }), 'a person cannot be their own parent'],
    ['a change of a relationship that does not exist', () => tree.bus.execute(updateRelationship, { id: 'gone', type: 'x' }), 'update: relationships gone does not exist'],
    ['removing a relationship that does not exist', () => tree.bus.execute(removeRelationship, { id: 'gone' }), 'relationship gone does not exist'],
  ])('refuse %s', async (_case, run, text) => {
    await insertRows(tree.db, [
      persons('a', 'b', 'k'),
      ['relationships', [{ id: 'r', person1_id: 'a', person2_id: 'b' }]],
      ['parent_child', [{ id: 'l', child_id: 'k', parent_id: 'a', relationship_id: 'r' }]],
    ])
    await expect(run()).rejects.toThrow(text)
    expect(await changeRows(tree.db)).toEqual([])
  })

  it('are changed field by field, a null clearing a partner', async () => {
    await insertRows(tree.db, [persons('a', 'b'), ['relationships', [{ id: 'r', person1_id: 'a', person2_id: 'b' }]]])
    await tree.bus.execute(updateRelationship, { id: 'r', type: 'relationship', certainty: 2, person2Id: null })
    expect(await tree.db.query('SELECT type, certainty, person1_id, person2_id FROM relationships')).toEqual([
      { type: 'relationship', certainty: 2, person1_id: 'a', person2_id: null },
    ])
    expect(await loggedLabels(tree.db)).toEqual(['Relatie gewijzigd'])
  })

  async function marriedCouple() {
    await insertRows(tree.db, [
      persons('h', 'w', 'k', 'getuige'),
      ['relationships', [{ id: 'r', person1_id: 'h', person2_id: 'w' }]],
      [
        'parent_child',
        [
          { id: 'l-h', child_id: 'k', parent_id: 'h', relationship_id: 'r' },
          { id: 'l-w', child_id: 'k', parent_id: 'w', relationship_id: 'r' },
        ],
      ],
      ['facts', [{ id: 'marr', owner_type: 'relationship', owner_id: 'r', type: 'MARR' }]],
      ['fact_participants', [{ id: 'fp', fact_id: 'marr', person_id: 'getuige', role: 'witness' }]],
      ['sources', [{ id: 's', title: 'Huwelijksakte' }]],
      ['media', [{ id: 'm', file_name: 'akte.jpg' }]],
      ['citations', [{ id: 'c', source_id: 's', target_type: 'fact', target_id: 'marr' }]],
      ['notes', [{ id: 'n', target_type: 'relationship', target_id: 'r', text: 'getrouwd in de kerk' }]],
      ['media_links', [{ id: 'ml', media_id: 'm', target_type: 'relationship', target_id: 'r' }]],
    ])
  }

  it('are removed with their events and all that hangs on them; the children keep both parents; one undo restores it all', async () => {
    await marriedCouple()
    const before = await treeState(tree.db)
    await tree.bus.execute(removeRelationship, { id: 'r' })
    for (const table of ['relationships', 'facts', 'fact_participants', 'citations', 'notes', 'media_links']) {
      expect(await tree.db.query(`SELECT * FROM ${table}`), table).toEqual([])
    }
    expect(await linksOf('k')).toEqual(['h - 0', 'w - 0'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('are removed alike when a partner is unlinked, under a label of its own', async () => {
    await marriedCouple()
    await tree.bus.execute(removeRelationship, { id: 'r' })
    const removed = await loggedOps(tree.db)
    await tree.bus.undo()
    await tree.bus.execute(unlinkPartner, { relationshipId: 'r' })
    const rows = await changeRows(tree.db)
    const last = rows.filter((row) => row.command_label === 'Partner ontkoppeld')
    expect(last.map((row) => [row.table_name, row.op])).toEqual(removed)
  })
})
