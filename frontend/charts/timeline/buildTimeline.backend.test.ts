import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { buildTimeline } from './buildTimeline'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const fact = (id: string, ownerType: string, owner: string, type: string, more: Row = {}): Row => ({ id, owner_type: ownerType, owner_id: owner, type, ...more })
const exact = (owner: string, id: string, type: string, date: string, more: Row = {}) => fact(id, 'person', owner, type, { date_kind: 'exact', date1: date, ...more })
const name = (id: string, person: string, given: string, surname: string, isPrimary = 1): Row => ({ id, person_id: person, given, surname, is_primary: isPrimary })

describe('the timeline of a life', () => {
  beforeEach(async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p' }, { id: 'c' }, { id: 'q' }, { id: 'e' }]],
      ['names', [name('nc', 'c', 'Anna', 'Bosma'), name('nq', 'q', 'Klaas', 'Visser'), name('nq2', 'q', 'Niet', 'Deze', 0)]],
      [
        'places',
        [
          { id: 'b', name: 'Wûnseradiel' },
          { id: 'a', name: 'Arum', parent_id: 'b' },
          { id: 'z', name: 'Zurich' },
        ],
      ],
      [
        'facts',
        [
          fact('t', 'person', 'p', 'OCCU', { date_kind: 'text', date_text: 'in zijn jeugd', description: 'boer', sort_order: 0 }),
          fact('d', 'person', 'p', 'DEAT', { date_kind: 'about', date1: '1890', sort_order: 1, place_id: 'a' }),
          exact('p', 'b', 'BIRT', '1850-06-15', { sort_order: 2 }),
          fact('u', 'person', 'p', 'RESI', { sort_order: 3, place_id: 'z' }),
          exact('p', 'g', 'EVEN', '1880-01-01', { custom_type: 'Birth registration', sort_order: 4 }),
          fact('m', 'relationship', 'r', 'MARR', { date_kind: 'exact', date1: '1875-06-14', place_id: 'a' }),
          exact('c', 'cb', 'BIRT', '1876-01-01'),
        ],
      ],
      ['relationships', [{ id: 'r', person1_id: 'q', person2_id: 'p' }]],
      ['parent_child', [{ id: 'pc', child_id: 'c', parent_id: 'p' }]],
    ])
    // An imported circle of parents must not keep the walk going.
    await tree.db.executeBatch([{ sql: "UPDATE places SET parent_id = 'a' WHERE id = 'b'", params: [] }])
  })

  it('orders own, relationship and child items by date with text dates last, with ids, Dutch labels, details, ages, places and regions', async () => {
    const timeline = await buildTimeline(tree.db, 'p')
    expect(timeline.items.map((item) => [item.id, item.layer, item.kind, item.personId, item.label, item.detail, item.year, item.age?.years ?? null])).toEqual([
      ['fact:b', 'personal', 'fact', 'p', 'Geboorte', '', 1850, 0],
      ['fact:m', 'personal', 'marriage', 'p', 'Huwelijk', 'Klaas Visser · Arum', 1875, 24],
      ['child:c', 'personal', 'childBirth', 'c', 'Kind geboren', 'Anna Bosma', 1876, 25],
      ['fact:g', 'personal', 'fact', 'p', 'Geboorteaangifte', '', 1880, 29],
      ['fact:d', 'personal', 'fact', 'p', 'Overlijden', 'Arum', 1890, 39],
      ['fact:t', 'personal', 'fact', 'p', 'Beroep', 'boer', null, null],
    ])
    expect(timeline.items[0].yearFrac).toBeCloseTo(1850 + 165 / 365.25, 6)
    expect(timeline.items.at(-1)?.yearFrac).toBeNull()
    expect([timeline.birthYear, timeline.deathYear, timeline.fromYear, timeline.toYear, timeline.rangeFrom, timeline.rangeTo]).toEqual([
      1850, 1890, 1850, 1890, 1850, 1890,
    ])
    expect(timeline.places).toEqual(['Arum', 'Zurich'])
    expect([...timeline.regions].sort()).toEqual(['Arum', 'Wûnseradiel', 'Zurich'])
  })

  it.each([
    ['plus5', 1845, 1895],
    ['family', 1845, 1895],
  ] as const)('widens the range by five years on each side in the scope %s', async (scope, from, to) => {
    expect(await buildTimeline(tree.db, 'p', scope)).toMatchObject({ fromYear: 1850, toYear: 1890, rangeFrom: from, rangeTo: to })
  })

  it('gives an empty life for a person without facts', async () => {
    expect(await buildTimeline(tree.db, 'e', 'plus5')).toMatchObject({ items: [], birthYear: null, fromYear: null, toYear: null, rangeFrom: null, rangeTo: null, regions: [] })
  })
})

describe('the family scope', () => {
  beforeEach(async () => {
    const persons = ['me', 'dad', 'mum', 'sis', 'half', 'step', 'wife', 'kid']
    await insertRows(tree.db, [
      ['persons', persons.map((id) => ({ id }))],
      ['names', persons.filter((id) => id !== 'half').map((id) => name(`n-${id}`, id, id, 'Smit'))],
      [
        'facts',
        [
          exact('me', 'me-b', 'BIRT', '1900-03-01'),
          exact('dad', 'dad-b', 'BIRT', '1870-01-01'),
          exact('dad', 'dad-d', 'DEAT', '1930-01-01'),
          exact('mum', 'mum-o', 'OCCU', '1925-01-01'),
          exact('sis', 'sis-b', 'BIRT', '1903-01-01'),
          exact('half', 'half-d', 'DEAT', '1950-01-01'),
          exact('step', 'step-b', 'BIRT', '1899-01-01'),
          exact('step', 'step-d', 'DEAT', '1960-01-01'),
          exact('wife', 'wife-b', 'BIRT', '1901-01-01'),
          exact('wife', 'wife-d', 'DEAT', '1970-01-01'),
        ],
      ],
      // The step-sister is also a partner: a partner she is.
      [
        'relationships',
        [
          { id: 'r1', person1_id: 'me', person2_id: 'wife' },
          { id: 'r2', person1_id: 'step', person2_id: 'me' },
          { id: 'r3', person1_id: 'me', person2_id: null },
        ],
      ],
      [
        'parent_child',
        [
          { id: 'pc1', child_id: 'me', parent_id: 'dad' },
          { id: 'pc2', child_id: 'me', parent_id: 'mum' },
          { id: 'pc3', child_id: 'sis', parent_id: 'dad' },
          { id: 'pc4', child_id: 'sis', parent_id: 'mum' },
          { id: 'pc5', child_id: 'half', parent_id: 'mum' },
          { id: 'pc6', child_id: 'step', parent_id: 'dad' },
          { id: 'pc7', child_id: 'kid', parent_id: 'me' },
        ],
      ],
    ])
  })

  it("adds a parent's death but not a birth, partners' births and deaths, and half-siblings, on the family layer", async () => {
    const timeline = await buildTimeline(tree.db, 'me', 'family')
    expect(timeline.items.filter((item) => item.layer === 'family').map((item) => [item.id, item.kind, item.personId, item.label, item.detail, item.age?.years])).toEqual([
      ['rel:step-b', 'partnerDeath', 'step', 'Geboorte', 'step Smit', undefined],
      ['rel:wife-b', 'partnerDeath', 'wife', 'Geboorte', 'wife Smit', 0],
      ['rel:sis-b', 'siblingEvent', 'sis', 'Geboorte', 'sis Smit', 2],
      ['rel:dad-d', 'parentDeath', 'dad', 'Overlijden', 'dad Smit', 29],
      ['rel:half-d', 'siblingEvent', 'half', 'Overlijden', '', 49],
      ['rel:step-d', 'partnerDeath', 'step', 'Overlijden', 'step Smit', 59],
      ['rel:wife-d', 'partnerDeath', 'wife', 'Overlijden', 'wife Smit', 69],
    ])
  })

  it('leaves the relatives out of the other scopes', async () => {
    const timeline = await buildTimeline(tree.db, 'me', 'plus5')
    expect(timeline.items.some((item) => item.layer === 'family')).toBe(false)
  })
})

describe('the placing of dates', () => {
  it.each([
    ['between 1850 and 1860 at the midpoint', { date_kind: 'between', date1: '1850', date2: '1860' }, 1855],
    ['about 1850 at its first day', { date_kind: 'about', date1: '1850' }, 1850],
    ['before 1850 at its first day', { date_kind: 'before', date1: '1850' }, 1850],
    ['after 1850 at its first day', { date_kind: 'after', date1: '1850' }, 1850],
    ['a period from 1850 to 1860 at its start', { date_kind: 'period', date1: '1850', date2: '1860' }, 1850],
  ])('places %s', async (_case, date, year) => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p' }]],
      ['facts', [fact('f', 'person', 'p', 'RESI', date)]],
    ])
    const [item] = (await buildTimeline(tree.db, 'p')).items
    expect(item.year).toBe(year)
    if (date.date_kind !== 'between') expect(item.yearFrac).toBe(1850)
  })

  it('gives a person without a birth no ages and starts the life at the earliest item', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p' }]],
      ['facts', [exact('p', 'o', 'OCCU', '1880-01-01'), exact('p', 'r', 'RESI', '1870-01-01')]],
    ])
    const timeline = await buildTimeline(tree.db, 'p')
    expect(timeline.items.map((item) => item.age)).toEqual([null, null])
    expect([timeline.birthYear, timeline.fromYear, timeline.toYear]).toEqual([null, 1870, 1880])
  })
})

describe('the regions of a life', () => {
  it('takes every place of a name, under whichever province it lies', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p' }]],
      [
        'places',
        [
          { id: 'z', name: 'Zeeland' },
          { id: 'u', name: 'Utrecht' },
          { id: 'm1', name: 'Middelburg', parent_id: 'z' },
          { id: 'm2', name: 'Middelburg', parent_id: 'u' },
        ],
      ],
      ['facts', [exact('p', 'b', 'BIRT', '1930-01-01', { place_id: 'm1' })]],
    ])
    expect([...(await buildTimeline(tree.db, 'p')).regions].sort()).toEqual(['Middelburg', 'Utrecht', 'Zeeland'])
  })
})
