import { beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { buildTimeline } from './buildTimeline'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const fact = (id: string, ownerType: string, owner: string, type: string, more: Row = {}): Row => ({ id, owner_type: ownerType, owner_id: owner, type, ...more })

beforeEach(async () => {
  await insertRows(tree.db, [
    ['persons', [{ id: 'p' }, { id: 'c' }, { id: 'q' }, { id: 'e' }]],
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
        fact('t', 'person', 'p', 'OCCU', { date_kind: 'text', date_text: 'in zijn jeugd', sort_order: 0 }),
        fact('d', 'person', 'p', 'DEAT', { date_kind: 'about', date1: '1890', sort_order: 1, place_id: 'a' }),
        fact('b', 'person', 'p', 'BIRT', { date_kind: 'exact', date1: '1850-06-15', sort_order: 2 }),
        fact('u', 'person', 'p', 'RESI', { sort_order: 3, place_id: 'z' }),
        fact('m', 'relationship', 'r', 'MARR', { date_kind: 'exact', date1: '1875-06-14' }),
        fact('cb', 'person', 'c', 'BIRT', { date_kind: 'exact', date1: '1876-01-01' }),
      ],
    ],
    ['relationships', [{ id: 'r', person1_id: 'q', person2_id: 'p' }]],
    ['parent_child', [{ id: 'pc', child_id: 'c', parent_id: 'p' }]],
  ])
  // An imported circle of parents must not keep the walk going.
  await tree.db.executeBatch([{ sql: "UPDATE places SET parent_id = 'a' WHERE id = 'b'", params: [] }])
})

describe('the timeline of a life', () => {
  it('orders own, relationship and child items by date with text dates last, with ages, years, places and regions', async () => {
    const timeline = await buildTimeline(tree.db, 'p')
    expect(timeline.items.map((item) => [item.kind, item.factId, item.personId, item.year, item.age?.years ?? null])).toEqual([
      ['fact', 'b', 'p', 1850, 0],
      ['marriage', 'm', 'p', 1875, 24],
      ['childBirth', 'cb', 'c', 1876, 25],
      ['fact', 'd', 'p', 1890, 39],
      ['fact', 't', 'p', null, null],
    ])
    expect([timeline.birthYear, timeline.deathYear, timeline.fromYear, timeline.toYear]).toEqual([1850, 1890, 1850, 1890])
    expect(timeline.places).toEqual(['Arum', 'Zurich'])
    expect([...timeline.regions].sort()).toEqual(['Arum', 'Wûnseradiel', 'Zurich'])
  })

  it('gives an empty life for a person without facts', async () => {
    expect(await buildTimeline(tree.db, 'e')).toMatchObject({ items: [], birthYear: null, fromYear: null, toYear: null, regions: [] })
  })
})
