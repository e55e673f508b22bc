import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { genDateToColumns, type GenDate } from '@/records/dates'
import { exact, single } from '@/records/dates/dateBuilders.testing'
import { insertRows } from '@/records/testing/recordRows'
import type { Row } from '@/tree/sql'
import { useTreeStore } from '@/tree/stores/tree'
import { countingQueries, scratchFolder } from '@/tree/testing/backendTrees'
import type { TreeDb } from '@/tree/TreeDb'
import { loadChartPersons } from './loadChartPersons'

const { home } = useBackend()

let treeStore: ReturnType<typeof useTreeStore>
let db: TreeDb

beforeEach(async () => {
  setActivePinia(createPinia())
  treeStore = useTreeStore()
  expect(await treeStore.create(scratchFolder(home), 'Familie Hoekstra')).toBe(true)
  db = treeStore.tree!.db
})
afterEach(() => treeStore.close())

let factNo = 0
function fact(owner: string, type: string, date: GenDate | null, more: Row = {}): Row {
  factNo += 1
  return { id: `f${factNo}`, owner_type: 'person', owner_id: owner, type, ...(date ? genDateToColumns(date) : {}), sort_order: factNo, ...more }
}

describe('card data', () => {
  beforeEach(async () => {
    await insertRows(db, [
      ['persons', [{ id: 'jan', sex: 'M' }, { id: 'ria', sex: 'F', privacy: 'shielded' }, { id: 'kind', sex: 'X' }]],
      [
        'names',
        [
          { id: 'n1', person_id: 'jan', given: 'Jan', prefix: 'van der', surname: 'Berg', is_primary: 0, sort_order: 1 },
          { id: 'n0', person_id: 'jan', given: 'Johannes', surname: 'Berg', is_primary: 1, sort_order: 2 },
          { id: 'n2', person_id: 'ria', given: 'Ria', surname: 'Visser' },
        ],
      ],
      [
        'places',
        [
          { id: 'nl', name: 'Nederland', type: 'country' },
          { id: 'zh', name: 'Zuid-Holland', type: 'province', parent_id: 'nl' },
          { id: 'leiden', name: 'Leiden', type: 'city', parent_id: 'zh' },
          { id: 'sr', name: 'Paramaribo (Suriname)', type: 'city', parent_id: 'nl' },
        ],
      ],
      [
        'facts',
        [
          fact('jan', 'BIRT', null, { place_id: 'nl' }),
          fact('jan', 'BIRT', single('about', 1850), { place_id: 'leiden', certainty: 2 }),
          fact('jan', 'BIRT', exact(1851), { place_id: 'sr' }),
          fact('jan', 'DEAT', exact(1920), { place_id: 'sr' }),
          fact('jan', 'OCCU', null, { description: 'smid' }),
          fact('jan', 'OCCU', null, { description: 'boer' }),
          fact('jan', 'RESI', null, { address: 'Breestraat 1' }),
          fact('jan', 'EDUC', null, { place_id: 'leiden' }),
          fact('ria', 'BAPM', exact(1855)),
          { ...fact('rel', 'MARR', exact(1875)), owner_type: 'relationship' },
        ],
      ],
      ['relationships', [{ id: 'rel', person1_id: 'jan', person2_id: 'ria' }]],
      ['parent_child', [{ id: 'pc', child_id: 'kind', parent_id: 'jan', type: 'biological' }]],
      ['sources', [{ id: 's', title: 'DTB Leiden' }]],
      ['citations', [{ id: 'c', source_id: 's', target_type: 'fact', target_id: 'f9' }]],
      ['religions', [{ id: 'rk', name: 'rooms-katholiek' }, { id: 'ng', name: 'Nederlands hervormd' }]],
      ['person_religions', [{ id: 'pr1', person_id: 'jan', religion_id: 'ng', sort_order: 2 }, { id: 'pr2', person_id: 'jan', religion_id: 'rk', sort_order: 1 }]],
      ['media', [{ id: 'm', file_name: 'jan.jpg' }]],
      ['media_links', [{ id: 'ml', media_id: 'm', target_type: 'person', target_id: 'jan', is_primary: 1 }]],
    ])
  })

  it('gathers what a card shows, the first dated fact of a kind winning', async () => {
    const cards = await loadChartPersons(db, ['jan', 'ria', 'kind', 'missing', 'jan'], { factTypes: ['EDUC'] })
    expect([...cards.keys()].sort()).toEqual(['jan', 'kind', 'ria'])
    expect(cards.get('jan')).toMatchObject({
      displayName: 'Johannes Berg',
      sex: 'M',
      birth: single('about', 1850),
      birthPlace: 'Leiden (Nederland)',
      certainty: 2,
      death: exact(1920),
      deathPlace: 'Paramaribo (Suriname)',
      occupation: 'smid',
      residence: 'Breestraat 1',
      marriage: exact(1875),
      childCount: 1,
      hasSource: false,
      religion: 'Nederlands hervormd',
      portrait: 'jan.jpg',
      facts: { EDUC: 'Leiden' },
    })
    expect(cards.get('ria')).toMatchObject({ shielded: true, surname: 'Visser', baptism: exact(1855), marriage: exact(1875), hasSource: true, certainty: null })
    expect(cards.get('kind')).toMatchObject({ sex: 'U', displayName: '', portrait: null })
    expect(cards.get('jan')).not.toHaveProperty('shielded')
  })

  it('drops every bracket with the country option off', async () => {
    const jan = (await loadChartPersons(db, ['jan'], { placeCountry: false })).get('jan')!
    expect([jan.birthPlace, jan.deathPlace]).toEqual(['Leiden', 'Paramaribo'])
    expect(jan.facts).toEqual({})
  })

  it('reads lists longer than one chunk of ids, in the queries of a single card', async () => {
    const many = Array.from({ length: 900 }, (_, i) => `x${i}`)
    await insertRows(db, [['persons', many.map((id) => ({ id, sex: 'F' }))]])
    const single = countingQueries(db)
    await loadChartPersons(single.db, ['jan'])
    const all = countingQueries(db)
    const cards = await loadChartPersons(all.db, [...many, 'jan'])
    expect(cards.size).toBe(901)
    expect(cards.get('jan')!.birthPlace).toBe('Leiden (Nederland)')
    expect(all.queries).toHaveLength(single.queries.length)
  })
})
