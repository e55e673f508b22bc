import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { greatCircleKm, lifeDistance } from '.'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const fact = (id: string, type: string, placeId: string | null, sortOrder: number) => ({ id, owner_type: 'person', owner_id: 'p1', type, place_id: placeId, sort_order: sortOrder })

describe('the life distance', () => {
  it('runs from the first birth-side place with coordinates to the first death-side one', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }]],
      [
        'places',
        [
          { id: 'lost', name: 'Ergens' },
          { id: 'dokkum', name: 'Dokkum', latitude: 53.3256, longitude: 5.9987 },
          { id: 'ee', name: 'Ee', latitude: 53.3463, longitude: 6.0628 },
          { id: 'sneek', name: 'Sneek', latitude: 53.0325, longitude: 5.6589 },
        ],
      ],
      ['facts', [fact('b', 'BIRT', 'lost', 0), fact('c', 'CHR', 'ee', 1), fact('p', 'BAPM', 'dokkum', 2), fact('o', 'OCCU', 'ee', 3), fact('u', 'BURI', 'sneek', 4)]],
    ])
    // A birth place without coordinates gives way to the baptism, BAPM before CHR.
    const found = await lifeDistance(tree.db, 'p1')
    expect(found).toMatchObject({ from: 'Dokkum', to: 'Sneek' })
    expect(found!.km).toBeCloseTo(greatCircleKm(53.3256, 5.9987, 53.0325, 5.6589), 6)
    expect(found!.km).toBeGreaterThan(38)
    expect(found!.km).toBeLessThan(41)
  })

  it('is none without a place with coordinates on either side', async () => {
    await insertRows(tree.db, [
      ['persons', [{ id: 'p1' }]],
      ['places', [{ id: 'dokkum', name: 'Dokkum', latitude: 53.3256, longitude: 5.9987 }, { id: 'lost', name: 'Ergens' }]],
      ['facts', [fact('b', 'BIRT', 'dokkum', 0), fact('d', 'DEAT', 'lost', 1)]],
    ])
    expect(await lifeDistance(tree.db, 'p1')).toBeNull()
  })

  it('measures along the earth: one degree of latitude is about 111 km', () => {
    expect(greatCircleKm(52, 5, 53, 5)).toBeCloseTo(111.2, 0)
    expect(greatCircleKm(53, 6, 53, 6)).toBe(0)
  })
})
