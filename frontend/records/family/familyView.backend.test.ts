import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { getFamily, type FamilyView } from './queries'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const persons = (...ids: string[]) => ['persons', ids.map((id) => ({ id }))] as const
const links = (...rows: Row[]) => ['parent_child', rows] as const
const births = (years: Record<string, number>) =>
  ['facts', Object.entries(years).map(([id, year]) => ({ id: `b-${id}`, owner_type: 'person', owner_id: id, type: 'BIRT', date_kind: 'exact', date1: `${year}` }))] as const

/** Who stands where in the view, by id. */
function shape(view: FamilyView) {
  return {
    parents: view.parents.map((parent) => parent.person.id),
    partners: Object.fromEntries(view.partners.map((partner) => [partner.relationshipId, [partner.partner?.id ?? null, ...partner.children.map((child) => child.person.id)]])),
    otherChildren: view.otherChildren.map((child) => child.person.id),
  }
}

describe('the family view', () => {
  it.each<[string, Row[], Row[], ReturnType<typeof shape>['partners'], string[]]>([
    [
      'a relationship without partner keeps a child linked within it',
      [{ id: 'r', person1_id: 'p', person2_id: null }],
      [{ id: 'l', child_id: 'k', parent_id: 'p', relationship_id: 'r' }],
      { r: [null, 'k'] },
      [],
    ],
    [
      'a child of P and Q whose links name no relationship stands under their relationship',
      [{ id: 'r', person1_id: 'p', person2_id: 'q' }],
      [
        { id: 'l1', child_id: 'k', parent_id: 'p' },
        { id: 'l2', child_id: 'k', parent_id: 'q' },
      ],
      { r: ['q', 'k'] },
      [],
    ],
    [
      'a child whose link names the relationship with Q while its other parent is R goes under the relationship with R',
      [
        { id: 'rq', person1_id: 'p', person2_id: 'q' },
        { id: 'rr', person1_id: 'r', person2_id: 'p', sort_order: 1 },
      ],
      [
        { id: 'l1', child_id: 'k', parent_id: 'p', relationship_id: 'rq' },
        { id: 'l2', child_id: 'k', parent_id: 'r' },
      ],
      { rq: ['q'], rr: ['r', 'k'] },
      [],
    ],
    [
      'the same child without a relationship with R is among the other children',
      [{ id: 'rq', person1_id: 'p', person2_id: 'q' }],
      [
        { id: 'l1', child_id: 'k', parent_id: 'p', relationship_id: 'rq' },
        { id: 'l2', child_id: 'k', parent_id: 'r' },
      ],
      { rq: ['q'] },
      ['k'],
    ],
    [
      'a child with P as only parent whose link names the relationship with Q stays under it',
      [{ id: 'rq', person1_id: 'p', person2_id: 'q' }],
      [{ id: 'l1', child_id: 'k', parent_id: 'p', relationship_id: 'rq' }],
      { rq: ['q', 'k'] },
      [],
    ],
  ])('assigns children: %s', async (_case, relationships, childLinks, partners, otherChildren) => {
    await insertRows(tree.db, [persons('p', 'q', 'r', 'k'), ['relationships', relationships], links(...childLinks)])
    const view = shape(await getFamily(tree.db, 'p'))
    expect(view.partners).toEqual(partners)
    expect(view.otherChildren).toEqual(otherChildren)
  })

  it('sorts children by number, then birth, with the unborn last', async () => {
    await insertRows(tree.db, [
      persons('p', 'a', 'b', 'c', 'd', 'e', 'f'),
      births({ a: 1852, b: 1850, c: 1840, e: 1845, f: 1830 }),
      links(
        { id: 'la', child_id: 'a', parent_id: 'p', child_order: 0 },
        { id: 'lb', child_id: 'b', parent_id: 'p', child_order: 0 },
        { id: 'lc', child_id: 'c', parent_id: 'p', child_order: 1 },
        { id: 'ld', child_id: 'd', parent_id: 'p', child_order: 2 },
        { id: 'le', child_id: 'e', parent_id: 'p', child_order: 2 },
      ),
    ])
    const view = await getFamily(tree.db, 'p')
    expect(view.otherChildren.map((child) => [child.person.id, child.order, child.parentChildId])).toEqual([
      ['b', 0, 'lb'],
      ['a', 0, 'la'],
      ['c', 1, 'lc'],
      ['e', 2, 'le'],
      ['d', 2, 'ld'],
    ])
  })

  it('marks half siblings, by birth, counting links of every type, with the cause of death', async () => {
    await insertRows(tree.db, [
      persons('p', 'father', 'mother', 'other', 'full', 'adopted', 'half', 'solo', 'soloSib'),
      births({ full: 1850, adopted: 1840, half: 1845 }),
      links(
        { id: 'p1', child_id: 'p', parent_id: 'father' },
        { id: 'p2', child_id: 'p', parent_id: 'mother', child_order: 1 },
        { id: 'f1', child_id: 'full', parent_id: 'father' },
        { id: 'f2', child_id: 'full', parent_id: 'mother' },
        { id: 'a1', child_id: 'adopted', parent_id: 'father' },
        { id: 'a2', child_id: 'adopted', parent_id: 'mother', type: 'adoptive' },
        { id: 'h1', child_id: 'half', parent_id: 'mother' },
        { id: 'h2', child_id: 'half', parent_id: 'other' },
        { id: 's1', child_id: 'solo', parent_id: 'other' },
        { id: 's2', child_id: 'soloSib', parent_id: 'other' },
      ),
      [
        'facts',
        [
          { id: 'd1', owner_type: 'person', owner_id: 'full', type: 'DEAT', sort_order: 0 },
          { id: 'd2', owner_type: 'person', owner_id: 'full', type: 'DEAT', cause: 'tyfus', sort_order: 1 },
        ],
      ],
    ])
    const view = await getFamily(tree.db, 'p')
    expect(view.parents.map((parent) => [parent.person.id, parent.parentChildId])).toEqual([
      ['father', 'p1'],
      ['mother', 'p2'],
    ])
    expect(view.siblings.map((sibling) => [sibling.person.id, sibling.half, sibling.deathCause])).toEqual([
      ['adopted', false, null],
      ['half', true, null],
      ['full', false, 'tyfus'],
    ])
    // One parent each, the same one: full siblings.
    expect((await getFamily(tree.db, 'solo')).siblings.map((sibling) => [sibling.person.id, sibling.half])).toEqual([
      ['half', true],
      ['soloSib', false],
    ])
  })

  it.each([
    ['a religious marriage before the civil one', [['MARR', 'kerkelijk'], ['MARR', null]], 0],
    ['only an engagement and a banns', [['MARB', null], ['ENGA', null]], 0],
    ['a banns after the civil marriage', [['MARB', null], ['MARR', null]], 1],
    ['no marriage event', [['DIV', null]], null],
  ])('chooses the marriage: %s', async (_case, events, chosen) => {
    await insertRows(tree.db, [
      persons('p', 'q'),
      ['places', [{ id: 'sneek', name: 'Sneek' }]],
      ['relationships', [{ id: 'r', person1_id: 'q', person2_id: 'p', type: 'cohabitation', certainty: 2 }]],
      [
        'facts',
        (events as [string, string | null][]).map(([type, custom], i) => ({
          id: `e${i}`,
          owner_type: 'relationship',
          owner_id: 'r',
          type,
          custom_type: custom,
          sort_order: i,
          place_id: 'sneek',
          date_kind: 'about',
          date1: '1850-05',
        })),
      ],
    ])
    const [partner] = (await getFamily(tree.db, 'p')).partners
    expect(partner).toMatchObject({ relationshipType: 'cohabitation', certainty: 2, partner: { id: 'q' } })
    expect(partner.marriage?.id ?? null).toBe(chosen === null ? null : `e${chosen}`)
    expect(partner.facts[0]).toMatchObject({ placePath: 'Sneek', date: { kind: 'about', date: { year: 1850, month: 5 } } })
  })

  it('leaves out entries whose person is missing, a partner becoming null, and gives empty lists for an unknown id', async () => {
    await insertRows(tree.db, [persons('p'), ['relationships', [{ id: 'r', person1_id: 'p', person2_id: null }]]])
    expect((await getFamily(tree.db, 'p')).partners.map((partner) => partner.partner)).toEqual([null])
    expect(await getFamily(tree.db, 'nobody')).toEqual({ personId: 'nobody', parents: [], partners: [], otherChildren: [], siblings: [] })
  })
})
