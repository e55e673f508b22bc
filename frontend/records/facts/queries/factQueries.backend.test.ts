import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { getFacts, getInvolvements, usedFactTypes } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const fact = (id: string, extra: Record<string, unknown>) => ({ id, owner_type: 'person', owner_id: 'p1', type: 'OCCU', ...extra })

beforeEach(() =>
  insertRows(tree.db, [
    ['persons', [{ id: 'p1' }, { id: 'p2' }, { id: 'p3' }]],
    ['names', [{ id: 'n1', person_id: 'p1', given: 'Jan', surname: 'Smit' }, { id: 'n2', person_id: 'p2', given: 'Anna', surname: 'Bosma' }]],
    ['relationships', [{ id: 'r1', person1_id: 'p2', person2_id: null }]],
    ['places', [{ id: 'town', name: 'Sneek' }, { id: 'street', name: 'Kleinzand', parent_id: 'town' }]],
    ['institutions', [{ id: 'i1', name: 'Martinikerk' }]],
    ['sources', [{ id: 's1', title: 'Doopboek' }]],
    [
      'facts',
      [
        fact('f2', { sort_order: 1, type: 'EVEN', custom_type: ' Reis ', created_at: '2026-03-01T00:00:00.000Z' }),
        fact('f1', { sort_order: 0, type: 'BAPM', place_id: 'street', institution_id: 'i1', date_kind: 'exact', date1: '1850-03-14', sort_date: 2396832 }),
        fact('f3', { sort_order: 2, type: 'EVEN', custom_type: 'Reis', created_at: '2026-02-01T00:00:00.000Z' }),
        fact('f4', { sort_order: 3, type: 'EVEN', created_at: '2025-01-01T00:00:00.000Z' }),
        { id: 'rf', owner_type: 'relationship', owner_id: 'r1', type: 'MARR', date_kind: 'exact', date1: '1870', sort_date: 2404064 },
      ],
    ],
    [
      'fact_participants',
      [
        { id: 'a', fact_id: 'f1', person_id: 'p2', role: 'godparent', sort_order: 1 },
        { id: 'b', fact_id: 'f1', name_text: 'Klaas Visser', role: 'witness', sort_order: 0 },
        { id: 'c', fact_id: 'rf', person_id: 'p3', role: 'witness' },
        { id: 'd', fact_id: 'f2', person_id: 'p3', role: 'witness' },
      ],
    ],
    [
      'citations',
      [
        { id: 'c1', source_id: 's1', target_type: 'fact', target_id: 'f1', page: '12' },
        { id: 'c2', source_id: 's1', target_type: 'fact', target_id: 'f2' },
      ],
    ],
    ['notes', [{ id: 'no1', target_type: 'fact', target_id: 'f1', text: 'x' }]],
    ['links', [{ id: 'w1', target_type: 'fact', target_id: 'f1', url: 'https://example.org' }, { id: 'w2', target_type: 'fact', target_id: 'f1', url: 'https://example.com' }]],
  ]),
)

describe('fact queries', () => {
  it('give the owner’s facts in order, with place path, institution, participants, citations and counts', async () => {
    const facts = await getFacts(tree.db, 'person', 'p1')
    expect(facts.map((f) => f.id)).toEqual(['f1', 'f2', 'f3', 'f4'])
    const [baptism] = facts
    expect(baptism).toMatchObject({
      type: 'BAPM',
      date: { kind: 'exact', date: { year: 1850, month: 3, day: 14 } },
      placePath: 'Kleinzand, Sneek',
      institutionName: 'Martinikerk',
      noteCount: 1,
      mediaCount: 0,
      linkCount: 2,
    })
    expect(baptism.participants.map((p) => [p.id, p.person?.displayName ?? null, p.nameText])).toEqual([
      ['b', null, 'Klaas Visser'],
      ['a', 'Anna Bosma', null],
    ])
    expect(baptism.citations.map((c) => [c.id, c.sourceTitle, c.page])).toEqual([['c1', 'Doopboek', '12']])
    expect(await getFacts(tree.db, 'person', 'p2')).toEqual([])
  })

  it('list each used type once, custom events by their trimmed name, most recent first', async () => {
    expect(await usedFactTypes(tree.db, 'person')).toEqual([
      { type: 'EVEN', customType: 'Reis' },
      { type: 'BAPM', customType: null },
      { type: 'EVEN', customType: null },
    ])
  })

  it('give a person’s involvements, dated first, with the owners that exist', async () => {
    const involvements = await getInvolvements(tree.db, 'p3')
    expect(involvements.map((i) => [i.participantId, i.factType, i.owners.map((o) => o.id)])).toEqual([
      ['c', 'MARR', ['p2']],
      ['d', 'EVEN', ['p1']],
    ])
    expect(await getInvolvements(tree.db, 'p1')).toEqual([])
  })
})
