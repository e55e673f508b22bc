import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows, loggedLabels } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { changeRows, treeState, useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { addChild, createPersonAndLink, removeChild, reorderChildren } from './commands'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const persons = (...rows: Row[]) => ['persons', rows] as const
const links = (...rows: Row[]) => ['parent_child', rows] as const

/** The child's links as "parent relationship order type", by parent. */
async function linksOf(childId: string): Promise<string[]> {
  const rows = await tree.db.query('SELECT parent_id, relationship_id, child_order, type FROM parent_child WHERE child_id = ? ORDER BY parent_id', [childId])
  return rows.map((row) => `${row.parent_id} ${row.relationship_id ?? '-'} ${row.child_order} ${row.type}`)
}

/** The family's children by number, then id, as "child:number". */
async function family(relationshipId: string): Promise<string[]> {
  const rows = await tree.db.query(
    'SELECT child_id, MIN(child_order) AS n FROM parent_child WHERE relationship_id = ? GROUP BY child_id ORDER BY n, child_id',
    [relationshipId],
  )
  return rows.map((row) => `${row.child_id}:${row.n}`)
}

describe('adding a child', () => {
  const couple = () =>
    insertRows(tree.db, [
      persons({ id: 'h', sex: 'M' }, { id: 'w', sex: 'F' }, { id: 'c', sex: 'F' }, { id: 'k' }, { id: 'a', sex: 'M' }, { id: 'b', sex: 'F' }),
      ['relationships', [{ id: 'r', person1_id: 'h', person2_id: 'w' }]],
    ])

  it('with a mother already, links only the father, within his relationship with her, and names the one skipped', async () => {
    await couple()
    await insertRows(tree.db, [['relationships', [{ id: 'r2', person1_id: 'h', person2_id: 'c', sort_order: 1 }]], links({ id: 'l-c', child_id: 'k', parent_id: 'c' })])
    const { result } = await tree.bus.execute(addChild, { childId: 'k', relationshipId: 'r' })
    expect(result).toEqual({ skipped: ['w'] })
    expect(await linksOf('k')).toEqual(['c r2 0 biological', 'h r2 0 biological'])
    expect(await loggedLabels(tree.db)).toEqual(['Kind gekoppeld'])
  })

  it('with a mother the father has no relationship with, links the father outside any couple', async () => {
    await couple()
    await insertRows(tree.db, [links({ id: 'l-c', child_id: 'k', parent_id: 'c' }, { id: 'l-x', child_id: 'a', parent_id: 'h', child_order: 2 })])
    await tree.bus.execute(addChild, { childId: 'k', relationshipId: 'r' })
    expect(await linksOf('k')).toEqual(['c - 0 biological', 'h - 3 biological'])
  })

  it('with two biological parents is refused, yet adopted by both partners', async () => {
    await couple()
    await insertRows(tree.db, [links({ id: 'l-a', child_id: 'k', parent_id: 'a' }, { id: 'l-b', child_id: 'k', parent_id: 'b' })])
    await expect(tree.bus.execute(addChild, { childId: 'k', relationshipId: 'r' })).rejects.toThrow('this child already has a father and a mother')
    await tree.bus.execute(addChild, { childId: 'k', relationshipId: 'r', type: 'adoptive' })
    expect(await linksOf('k')).toEqual(['a - 0 biological', 'b - 0 biological', 'h r 0 adoptive', 'w r 0 adoptive'])
  })

  it('already linked to the father alone moves that link into the couple and adds the mother, both with one number', async () => {
    await couple()
    await insertRows(tree.db, [
      links({ id: 'l-h', child_id: 'k', parent_id: 'h', type: 'step', child_order: 9 }, { id: 'l-o', child_id: 'a', parent_id: 'h', relationship_id: 'r', child_order: 1 }),
    ])
    const before = await treeState(tree.db)
    await tree.bus.execute(addChild, { childId: 'k', relationshipId: 'r' })
    expect(await linksOf('k')).toEqual(['h r 2 step', 'w r 2 biological'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it.each([
    [0, ['k:0', 'a:1', 'b:2', 'c:3']],
    [99, ['a:0', 'b:1', 'c:2', 'k:3']],
    [-3, ['k:0', 'a:1', 'b:2', 'c:3']],
    [1, ['a:0', 'k:1', 'b:2', 'c:3']],
  ])('at position %i renumbers the whole family', async (order, expected) => {
    await couple()
    await insertRows(tree.db, [
      links(
        ...['a', 'b', 'c'].flatMap((child, i) => [
          { id: `h-${child}`, child_id: child, parent_id: 'h', relationship_id: 'r', child_order: i * 5 },
          { id: `w-${child}`, child_id: child, parent_id: 'w', relationship_id: 'r', child_order: i * 5 },
        ]),
      ),
    ])
    await tree.bus.execute(addChild, { childId: 'k', relationshipId: 'r', order, type: 'adoptive' })
    expect(await family('r')).toEqual(expected)
  })

  it.each([
    ['without a family', { childId: 'k' }, 'addChild needs a relationship or a parent'],
    ['to a relationship that does not exist', { childId: 'k', relationshipId: 'gone' }, 'relationship gone does not exist'],
    ['as a partner\'s own child', { childId: 'h', relationshipId: 'r', type: 'adoptive' }, 'a person cannot be their own parent'],
    ['as its own child', { childId: 'k', parentId: 'k' }, 'a person cannot be their own parent'],
    ['below its own grandchild', { childId: 'h', parentId: 'k' }, 'that would make a cycle'],
  ])('is refused %s', async (_case, args, text) => {
    await couple()
    await insertRows(tree.db, [links({ id: 'l', child_id: 'a', parent_id: 'h' }, { id: 'l2', child_id: 'k', parent_id: 'a' })])
    await expect(tree.bus.execute(addChild, args)).rejects.toThrow(text)
    expect(await changeRows(tree.db)).toEqual([])
  })
})

describe('removing and ordering children', () => {
  const coupleWithChildren = () =>
    insertRows(tree.db, [
      persons({ id: 'h' }, { id: 'w' }, { id: 'a' }, { id: 'b' }, { id: 'c' }),
      ['relationships', [{ id: 'r', person1_id: 'h', person2_id: 'w' }]],
      links(
        ...['a', 'b', 'c'].flatMap((child, i) => [
          { id: `h-${child}`, child_id: child, parent_id: 'h', relationship_id: 'r', child_order: i },
          { id: `w-${child}`, child_id: child, parent_id: 'w', relationship_id: 'r', child_order: i },
        ]),
      ),
      ['sources', [{ id: 's', title: 'Doopboek' }]],
      ['citations', [{ id: 'ci', source_id: 's', target_type: 'parent_child', target_id: 'w-a' }]],
      ['notes', [{ id: 'no', target_type: 'parent_child', target_id: 'h-a', text: 'x' }]],
    ])

  it('out of a couple takes both links with their citations and notes; from one parent leaves the other without the couple', async () => {
    await coupleWithChildren()
    const before = await treeState(tree.db)
    await tree.bus.execute(removeChild, { childId: 'a', relationshipId: 'r' })
    expect(await linksOf('a')).toEqual([])
    expect(await tree.db.query('SELECT id FROM citations UNION ALL SELECT id FROM notes')).toEqual([])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
    await tree.bus.execute(removeChild, { childId: 'b', parentId: 'h' })
    expect(await linksOf('b')).toEqual(['w - 1 biological'])
    expect(await loggedLabels(tree.db)).toEqual(['Kind ontkoppeld'])
  })

  it.each([
    [{ childId: 'a' }, 'removeChild needs a relationship or a parent'],
    [{ childId: 'a', parentId: 'b' }, 'this child is not linked there'],
  ])('refuses %o', async (args, text) => {
    await coupleWithChildren()
    await expect(tree.bus.execute(removeChild, args)).rejects.toThrow(text)
  })

  it('numbers the listed children by their place; one left out keeps its number and ties fall back to the id', async () => {
    await coupleWithChildren()
    await tree.bus.execute(reorderChildren, { relationshipId: 'r', childIds: ['c', 'a', 'stranger'] })
    expect(await family('r')).toEqual(['c:0', 'a:1', 'b:1'])
    expect(await loggedLabels(tree.db)).toEqual(['Volgorde kinderen gewijzigd'])
    await expect(tree.bus.execute(reorderChildren, { childIds: [] })).rejects.toThrow('reorderChildren needs a relationship or a parent')
  })
})

describe('a new linked person', () => {
  const scene = () =>
    insertRows(tree.db, [
      persons({ id: 'm', sex: 'M' }, { id: 'v', sex: 'F' }, { id: 'u', sex: 'U' }, { id: 'x' }, { id: 'y' }),
      [
        'names',
        [
          { id: 'nm', person_id: 'm', given: 'Jan', prefix: 'de', surname: 'Vries', is_primary: 1 },
          { id: 'nv', person_id: 'v', given: 'Anna', surname: 'Bakker', is_primary: 1 },
        ],
      ],
      [
        'relationships',
        [
          { id: 'r1', person1_id: 'v', person2_id: 'x' },
          { id: 'r2', person1_id: 'y', person2_id: 'v', sort_order: 1 },
        ],
      ],
    ])

  const nameOf = async (personId: string) => tree.db.query('SELECT given, prefix, surname, nickname, type, is_primary FROM names WHERE person_id = ?', [personId])
  const sexOf = async (personId: string) => (await tree.db.query('SELECT sex FROM persons WHERE id = ?', [personId]))[0]?.sex

  it.each<[string, string, string | undefined, Row[]]>([
    ['father of a man', 'm', undefined, [{ given: null, prefix: 'de', surname: 'Vries', nickname: null, type: 'birth', is_primary: 1 }]],
    ['mother of a man', 'm', undefined, []],
    ['son of a man', 'm', undefined, [{ given: null, prefix: 'de', surname: 'Vries', nickname: null, type: 'birth', is_primary: 1 }]],
    ['daughter of a woman', 'v', undefined, []],
    ['sister of a woman', 'v', undefined, [{ given: null, prefix: null, surname: 'Bakker', nickname: null, type: 'birth', is_primary: 1 }]],
    ['partner of a man', 'm', 'F', []],
    ['partner of a person of sex U', 'u', 'U', []],
  ])('as %s takes the family name where it passes on', async (what, from, sex, name) => {
    await scene()
    const role = what.split(' ')[0] as 'father'
    const { result } = await tree.bus.execute(createPersonAndLink, { fromPersonId: from, role })
    expect(await nameOf(result.personId)).toEqual(name)
    if (sex) expect(await sexOf(result.personId)).toBe(sex)
  })

  it('keeps a given name and sex, and stores no name when all parts are blank', async () => {
    await scene()
    const { result: first } = await tree.bus.execute(createPersonAndLink, { fromPersonId: 'm', role: 'partner', sex: 'M', name: { given: ' Kees ', nickname: 'K' } })
    expect(await sexOf(first.personId)).toBe('M')
    expect(await nameOf(first.personId)).toEqual([{ given: 'Kees', prefix: null, surname: null, nickname: 'K', type: 'birth', is_primary: 1 }])
    const { result: second } = await tree.bus.execute(createPersonAndLink, { fromPersonId: 'v', role: 'mother', name: { given: '  ', surname: '' } })
    expect(await nameOf(second.personId)).toEqual([])
    expect(await loggedLabels(tree.db)).toEqual(['Partner toegevoegd', 'Moeder toegevoegd'])
  })

  it('as partner is numbered after the existing relationships in either place', async () => {
    await scene()
    const { result } = await tree.bus.execute(createPersonAndLink, { fromPersonId: 'v', role: 'partner' })
    expect(await tree.db.query('SELECT person1_id, person2_id, sort_order, type FROM relationships WHERE id = ?', [result.relationshipId])).toEqual([
      { person1_id: 'v', person2_id: result.personId, sort_order: 2, type: 'marriage' },
    ])
  })

  it('as sister of a person without parents brings an unnamed parent of sex U, both links numbered 0', async () => {
    await scene()
    const before = await treeState(tree.db)
    const { result } = await tree.bus.execute(createPersonAndLink, { fromPersonId: 'm', role: 'sister' })
    expect(result.relationshipId).toBeNull()
    const [{ parent_id: parent }] = await tree.db.query("SELECT parent_id FROM parent_child WHERE child_id = 'm'")
    expect(await sexOf(String(parent))).toBe('U')
    expect(await nameOf(String(parent))).toEqual([])
    expect(await linksOf('m')).toEqual([`${parent} - 0 biological`])
    expect(await linksOf(result.personId)).toEqual([`${parent} - 0 biological`])
    expect(await loggedLabels(tree.db)).toEqual(['Zus toegevoegd'])
    await tree.bus.undo()
    expect(await treeState(tree.db)).toEqual(before)
  })

  it('as brother is linked to each parent in the same families, biologically', async () => {
    await scene()
    await insertRows(tree.db, [
      links(
        { id: 'l1', child_id: 'y', parent_id: 'v', relationship_id: 'r1', type: 'adoptive', child_order: 0 },
        { id: 'l2', child_id: 'y', parent_id: 'x', relationship_id: 'r1', child_order: 0 },
      ),
    ])
    const { result } = await tree.bus.execute(createPersonAndLink, { fromPersonId: 'y', role: 'brother' })
    expect(result.relationshipId).toBe('r1')
    expect((await linksOf(result.personId)).sort()).toEqual(['v r1 1 biological', 'x r1 1 biological'])
  })

  it('as daughter of a person with two relationships and none named is linked to that person alone', async () => {
    await scene()
    const { result } = await tree.bus.execute(createPersonAndLink, { fromPersonId: 'v', role: 'daughter' })
    expect(result.relationshipId).toBeNull()
    expect(await linksOf(result.personId)).toEqual(['v - 0 biological'])
    const { result: son } = await tree.bus.execute(createPersonAndLink, { fromPersonId: 'v', role: 'son', relationshipId: 'r2', sex: 'U' })
    expect(await sexOf(son.personId)).toBe('U')
    expect(await linksOf(son.personId)).toEqual(['v r2 0 biological', 'y r2 0 biological'])
    expect((await loggedLabels(tree.db)).at(-1)).toBe('Zoon toegevoegd')
  })

  it.each([
    [{ fromPersonId: 'nobody', role: 'son' as const }, 'person nobody does not exist'],
    [{ fromPersonId: 'v', role: 'son' as const, relationshipId: 'gone' }, 'relationship gone does not exist'],
  ])('refuses %o', async (args, text) => {
    await scene()
    await expect(tree.bus.execute(createPersonAndLink, args)).rejects.toThrow(text)
    expect(await changeRows(tree.db)).toEqual([])
  })
})
