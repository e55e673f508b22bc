import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { planOnlineGeocode } from './geocodePlan'
import { protectedPlaceIds } from './protectedPlaces'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const place = (id: string, name: string, parent_id: string | null = null, geo_source: string | null = null): Row => ({ id, name, parent_id, geo_source })
const fact = (id: string, owner_type: string, owner_id: string, place_id: string): Row => ({ id, owner_type, owner_id, type: 'RESI', place_id })
const now = new Date('2026-06-01T00:00:00Z')

// "living" persons are protected, "public" ones are not.
const persons: Row[] = [
  { id: 'alive', living: 1 },
  { id: 'alive2', living: 1 },
  { id: 'open', privacy: 'public' },
]

describe('the online geocoding plan', () => {
  it('protects a place when every fact placed there belongs to a living person or a couple with one', async () => {
    await insertRows(tree.db, [
      ['persons', persons],
      ['relationships', [{ id: 'r-mixed', person1_id: 'open', person2_id: 'alive' }, { id: 'r-open', person1_id: 'open', person2_id: null }]],
      ['places', [place('living', 'Woonwijk'), place('shared', 'Dorp'), place('couple', 'Kerk'), place('open-couple', 'Stadhuis'), place('unused', 'Nergens')]],
      [
        'facts',
        [
          fact('f1', 'person', 'alive', 'living'),
          fact('f2', 'person', 'alive2', 'living'),
          fact('f3', 'person', 'alive', 'shared'),
          fact('f4', 'person', 'open', 'shared'),
          fact('f5', 'relationship', 'r-mixed', 'couple'),
          fact('f6', 'relationship', 'r-open', 'open-couple'),
        ],
      ],
    ])
    expect([...(await protectedPlaceIds(tree.db, now))].sort()).toEqual(['couple', 'living'])
  })

  it('leaves protected places and protected ancestors out of every query, and skips manual coordinates', async () => {
    await insertRows(tree.db, [
      ['persons', persons],
      ['places', [place('nl', 'Nederland'), place('wijk', 'Geheime wijk', 'nl'), place('straat', 'Dorpsstraat', 'wijk'), place('hidden', 'Hof', null, 'manual'), place('man', 'Delft', null, 'manual'), place('lone', 'Ede')]],
      ['facts', [fact('f1', 'person', 'alive', 'wijk'), fact('f2', 'person', 'alive', 'hidden'), fact('f3', 'person', 'open', 'straat')]],
    ])
    const plan = await planOnlineGeocode(tree.db, { provider: 'nominatim', placeIds: ['straat', 'wijk', 'hidden', 'man', 'gone', 'lone', 'straat'], now })
    expect(plan).toEqual({
      provider: 'nominatim',
      host: 'nominatim.openstreetmap.org',
      targets: [
        { placeId: 'straat', path: 'Dorpsstraat, Nederland', query: 'Dorpsstraat, Nederland' },
        { placeId: 'lone', path: 'Ede', query: 'Ede' },
      ],
      skipped: [
        { placeId: 'wijk', path: 'Geheime wijk, Nederland', reason: 'protected' },
        { placeId: 'hidden', path: 'Hof', reason: 'protected' },
        { placeId: 'man', path: 'Delft', reason: 'manual' },
      ],
      tooMany: false,
      needsConfirm: false,
    })
    expect(JSON.stringify(plan.targets)).not.toContain('Geheime')
    expect((await planOnlineGeocode(tree.db, { provider: 'pdok', placeIds: [], now })).targets).toEqual([])
  })

  it.each([
    [24, false, false],
    [25, true, false],
    [200, true, false],
    [201, true, true],
  ])('with %i targets asks for confirmation: %s, refuses: %s', async (count, needsConfirm, tooMany) => {
    const places = Array.from({ length: count }, (_, i) => place(`p${i}`, `Plaats ${i}`))
    await insertRows(tree.db, [['places', places]])
    const plan = await planOnlineGeocode(tree.db, { provider: 'pdok', placeIds: places.map((p) => p.id as string), now })
    expect([plan.targets.length, plan.needsConfirm, plan.tooMany]).toEqual([count, needsConfirm, tooMany])
  })
})
