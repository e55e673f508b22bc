// A child linked to father and mother one at a time, before they became a couple,
// carries no relationship on its links, yet the family panel lists it under the couple:
// unlinking it from both and dragging it must act on what the panel shows.
import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { addParent, createRelationship } from '@/records/relationships/commands'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addChild, removeChild, reorderChildren } from './commands'
import { getFamily } from './queries'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

/** The children the person's panel lists under the relationship, in order. */
async function shownUnder(personId: string, relationshipId: string): Promise<string[]> {
  const { partners } = await getFamily(tree.db, personId)
  return partners.find((partner) => partner.relationshipId === relationshipId)?.children.map((child) => child.person.id) ?? []
}

/** Father h and mother w, a couple, with children a and b linked within the couple and k linked to each alone. */
const mixedFamily = () =>
  insertRows(tree.db, [
    ['persons', ['h', 'w', 'a', 'b', 'k', 'n'].map((id) => ({ id }))],
    ['relationships', [{ id: 'r', person1_id: 'h', person2_id: 'w' }]],
    [
      'parent_child',
      [
        ...['a', 'b'].flatMap((child, i): Row[] => [
          { id: `h-${child}`, child_id: child, parent_id: 'h', relationship_id: 'r', child_order: i },
          { id: `w-${child}`, child_id: child, parent_id: 'w', relationship_id: 'r', child_order: i },
        ]),
        { id: 'h-k', child_id: 'k', parent_id: 'h', child_order: 7 },
        { id: 'w-k', child_id: 'k', parent_id: 'w', child_order: 0 },
      ],
    ],
  ])

describe('a child linked to each partner on its own', () => {
  it('is unlinked from both by one command, and one undo brings both links back', async () => {
    await insertRows(tree.db, [['persons', ['h', 'w', 'k'].map((id) => ({ id }))]])
    await tree.bus.execute(addParent, { childId: 'k', parentId: 'h' })
    await tree.bus.execute(addParent, { childId: 'k', parentId: 'w' })
    const { result: couple } = await tree.bus.execute(createRelationship, { person1Id: 'h', person2Id: 'w' })
    expect(await shownUnder('h', couple)).toEqual(['k'])
    const before = await treeState(tree.db)

    await tree.bus.execute(removeChild, { childId: 'k', relationshipId: couple })
    expect(await tree.db.query("SELECT id FROM parent_child WHERE child_id = 'k'")).toEqual([])
    expect(await shownUnder('w', couple)).toEqual([])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('is unlinked from both when its link to the father names his relationship with a woman who is not its mother', async () => {
    await insertRows(tree.db, [
      ['persons', ['h', 'w', 'x', 'k'].map((id) => ({ id }))],
      [
        'relationships',
        [
          { id: 'rx', person1_id: 'h', person2_id: 'x' },
          { id: 'r', person1_id: 'h', person2_id: 'w', sort_order: 1 },
        ],
      ],
      [
        'parent_child',
        [
          { id: 'h-k', child_id: 'k', parent_id: 'h', relationship_id: 'rx' },
          { id: 'w-k', child_id: 'k', parent_id: 'w' },
        ],
      ],
    ])
    expect(await shownUnder('h', 'r')).toEqual(['k'])
    await tree.bus.execute(removeChild, { childId: 'k', relationshipId: 'r' })
    expect(await tree.db.query("SELECT id FROM parent_child WHERE child_id = 'k'")).toEqual([])
  })

  it('leaves a link naming the couple to that couple alone, and is refused where neither partner is its parent', async () => {
    await mixedFamily()
    await tree.bus.execute(removeChild, { childId: 'a', relationshipId: 'r' })
    expect(await tree.db.query("SELECT id FROM parent_child WHERE child_id IN ('a', 'k') ORDER BY id")).toEqual([{ id: 'h-k' }, { id: 'w-k' }])
    await expect(tree.bus.execute(removeChild, { childId: 'n', relationshipId: 'r' })).rejects.toThrow('this child is not linked there')
  })

  it.each([
    [['k', 'b', 'a']],
    [['b', 'a', 'k']],
    [['a', 'k', 'b']],
  ])('follows the dragged order %j in both partners\' panels', async (order) => {
    await mixedFamily()
    await tree.bus.execute(reorderChildren, { relationshipId: 'r', childIds: order })
    expect(await shownUnder('h', 'r')).toEqual(order)
    expect(await shownUnder('w', 'r')).toEqual(order)
  })

  it('counts among the family when a new child is put in at a position', async () => {
    await mixedFamily()
    await tree.bus.execute(reorderChildren, { relationshipId: 'r', childIds: ['a', 'k', 'b'] })
    await tree.bus.execute(addChild, { childId: 'n', relationshipId: 'r', order: 2 })
    expect(await shownUnder('h', 'r')).toEqual(['a', 'k', 'n', 'b'])
    expect(await shownUnder('w', 'r')).toEqual(['a', 'k', 'n', 'b'])
  })
})
