import { describe, expect, it } from 'vitest'
import { useBackend } from '../../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { setSetting } from '@/tree/keyValues'
import type { Row } from '@/tree/sql'
import { useEngineTreePerTest } from '@/versions/testing/engineTrees'
import { buildAiPayload, redactText } from './aiPayload'
import { loadProtectionRegistry } from './queries/loadProtectionRegistry'
import { restorePseudonyms } from './restorePseudonyms'
import { assertSealedPayload } from './sealedPayload'

const { home } = useBackend()
const tree = useEngineTreePerTest(home)

const in2025 = new Date('2025-06-15T12:00:00Z')
const defaults = { livingWithinYears: 110, deceasedWithinYears: 0 }

const fact = (id: string, ownerType: string, owner: string, type: string, date1: string | null, placeId: string | null = null, sortOrder = 0): Row => ({
  id,
  owner_type: ownerType,
  owner_id: owner,
  type,
  date_kind: date1 ? 'exact' : 'none',
  date1,
  place_id: placeId,
  sort_order: sortOrder,
})

// Klaas (dead long ago) and Piet (marked deceased) are free; Jan (born 1990), Anna
// (private) and a person marked living without any name are protected. Klaas married
// Anna and Piet; Jan witnessed both weddings, Klaas witnessed Anna's birth.
async function family(): Promise<void> {
  await insertRows(tree.db, [
    [
      'persons',
      [
        { id: 'klaas', sex: 'M' },
        { id: 'jan', sex: 'M' },
        { id: 'anna', sex: 'F', privacy: 'private' },
        { id: 'piet', sex: 'M', living: 0 },
        { id: 'unnamed', sex: 'U', living: 1 },
      ],
    ],
    [
      'names',
      [
        { id: 'n1', person_id: 'klaas', given: 'Klaas', surname: 'Jansen', is_primary: 1 },
        { id: 'n2', person_id: 'jan', given: 'Johannes', surname: 'Dijk', is_primary: 0, sort_order: 0 },
        { id: 'n3', person_id: 'jan', given: 'Jan', prefix: 'van', surname: 'Dijk', is_primary: 1, sort_order: 1 },
        { id: 'n4', person_id: 'anna', given: 'Anna', surname: 'Bos', is_primary: 1 },
        { id: 'n5', person_id: 'piet', given: 'Piet', surname: 'Vrij', is_primary: 1 },
      ],
    ],
    [
      'places',
      [
        { id: 'sneek', name: 'Sneek' },
        { id: 'lwd', name: 'Leeuwarden' },
      ],
    ],
    [
      'relationships',
      [
        { id: 'rel-anna', person1_id: 'klaas', person2_id: 'anna' },
        { id: 'rel-piet', person1_id: 'klaas', person2_id: 'piet' },
      ],
    ],
    [
      'facts',
      [
        { ...fact('klaas-birth', 'person', 'klaas', 'BIRT', '1850-03-12', 'sneek', 0), address: 'Kerkstraat 1' },
        { ...fact('klaas-death', 'person', 'klaas', 'DEAT', '1920', null, 1), cause: 'ouderdom' },
        fact('jan-birth', 'person', 'jan', 'BIRT', '1990-04-01', 'lwd'),
        { ...fact('anna-birth', 'person', 'anna', 'BIRT', '1800', 'sneek'), description: 'thuis' },
        { ...fact('wedding-anna', 'relationship', 'rel-anna', 'MARR', '1875'), date_text: 'voorjaar' },
        fact('wedding-piet', 'relationship', 'rel-piet', 'MARR', '1880-05'),
      ],
    ],
    [
      'fact_participants',
      [
        { id: 'w1', fact_id: 'anna-birth', person_id: 'klaas', role: 'witness', name_text: 'Klaas Jansen' },
        { id: 'w2', fact_id: 'wedding-anna', person_id: 'jan', role: 'witness', name_text: 'Jantje van Dijk' },
        { id: 'w3', fact_id: 'wedding-piet', person_id: 'jan', role: 'witness', sort_order: 0 },
        { id: 'w4', fact_id: 'wedding-piet', person_id: null, role: 'witness', name_text: 'Anna Bos', relation_text: 'buurvrouw', sort_order: 1 },
      ],
    ],
    [
      'notes',
      [
        { id: 'note-klaas', target_type: 'person', target_id: 'klaas', text: 'Kleinzoon JAN  VAN DIJK woont in Leeuwarden. Hij is aardig.' },
        { id: 'note-jan', target_type: 'person', target_id: 'jan', text: 'Werkt bij de bank.' },
        { id: 'note-anna-birth', target_type: 'fact', target_id: 'anna-birth', text: 'Geboren in het achterhuis.' },
      ],
    ],
    [
      'sources',
      [
        { id: 'src', title: 'Bevolkingsregister Sneek' },
        { id: 'src-jan', title: 'Diploma' },
      ],
    ],
    [
      'citations',
      [
        { id: 'c1', source_id: 'src', target_type: 'person', target_id: 'klaas', page: '12', text: 'Dijk, Jan inwonend' },
        { id: 'c2', source_id: 'src-jan', target_type: 'person', target_id: 'jan', page: '1' },
      ],
    ],
  ])
}

describe('loadProtectionRegistry', () => {
  it('knows every protected person of the tree with the forms of all their names and records', async () => {
    await family()
    const registry = await loadProtectionRegistry(tree.db, defaults, in2025)
    expect([...registry.protectedIds].sort()).toEqual(['anna', 'jan', 'unnamed'])
    expect(Object.fromEntries(registry.names)).toEqual({ jan: 'Jan van Dijk', anna: 'Anna Bos' })
    const formsOf = (id: string) => [...registry.forms].filter(([, person]) => person === id).map(([form]) => form).sort()
    expect(formsOf('jan')).toEqual(['dijk, jan', 'dijk, johannes', 'jan dijk', 'jan van dijk', 'jantje van dijk', 'johannes dijk', 'van dijk, jan'])
    expect(formsOf('anna')).toEqual(['anna bos', 'bos, anna'])
    expect(formsOf('klaas')).toEqual([])
  })

  it('knows the full dates and the places of the protected persons’ facts and of their couples’ facts', async () => {
    await family()
    await insertRows(tree.db, [['facts', [{ ...fact('anna-engaged', 'relationship', 'rel-anna', 'ENGA', '1874-06-01', 'lwd'), date2: '1874-06-02' }]]])
    const registry = await loadProtectionRegistry(tree.db, defaults, in2025)
    expect([...registry.dates!].sort()).toEqual(['1874-06-01', '1874-06-02', '1990-04-01'])
    expect(Object.fromEntries(registry.places!)).toEqual({ jan: ['Leeuwarden'], anna: ['Sneek', 'Leeuwarden'] })
  })

  it('applies the thresholds it is given', async () => {
    await family()
    const registry = await loadProtectionRegistry(tree.db, { livingWithinYears: 30, deceasedWithinYears: 0 }, in2025)
    expect([...registry.protectedIds].sort()).toEqual(['anna', 'unnamed'])
  })

  it('reads the names of however many protected persons there are', async () => {
    const count = 1_203
    const ids = Array.from({ length: count }, (_, i) => `p${String(i).padStart(4, '0')}`)
    await insertRows(tree.db, [
      ['persons', ids.map((id) => ({ id }))],
      ['names', ids.map((id, i) => ({ id: `n-${id}`, person_id: id, given: 'Kind', surname: `Achternaam${i}`, is_primary: 1 }))],
    ])
    const registry = await loadProtectionRegistry(tree.db, defaults, in2025)
    expect(registry.protectedIds.size).toBe(count)
    expect(registry.names.size).toBe(count)
    for (const i of [0, 499, 500, 1_000, 1_202]) expect(registry.forms.get(`kind achternaam${i}`)).toBe(ids[i])
  })
})

describe('buildAiPayload', () => {
  it('sends free persons whole and protected ones under pseudonyms with the outline of their facts', async () => {
    await family()
    const { payload, mapping, stats } = await buildAiPayload(
      tree.db,
      { personIds: ['klaas', 'jan', 'anna', 'jan', 'missing'], factIds: ['wedding-anna', 'wedding-piet', 'klaas-birth'] },
      { now: in2025 },
    )
    assertSealedPayload(payload)
    expect(JSON.parse(payload.text)).toEqual({
      persons: [
        {
          ref: 'P1',
          name: 'Klaas Jansen',
          sex: 'M',
          facts: [
            { ref: 'F1', type: 'BIRT', dateKind: 'exact', date1: '1850-03-12', place: 'Sneek', address: 'Kerkstraat 1', witnesses: [] },
            { ref: 'F2', type: 'DEAT', dateKind: 'exact', date1: '1920', cause: 'ouderdom', witnesses: [] },
          ],
          notes: ['Kleinzoon Persoon A woont in Plaats A. Hij is aardig.'],
          sources: [{ source: 'Bevolkingsregister Sneek', page: '12', text: 'Persoon A inwonend' }],
        },
        { ref: 'P2', name: 'Persoon A', sex: 'M', facts: [{ ref: 'F3', type: 'BIRT', year: 1990, place: 'Plaats A', witnesses: [] }], protected: true },
        { ref: 'P3', name: 'Persoon B', sex: 'F', facts: [{ ref: 'F4', type: 'BIRT', year: 1800, place: 'Plaats B', witnesses: [{ role: 'witness' }] }], protected: true },
      ],
      facts: [
        { ref: 'F5', type: 'MARR', year: 1875, witnesses: [{ role: 'witness', name: 'Persoon A' }] },
        {
          ref: 'F6',
          type: 'MARR',
          dateKind: 'exact',
          date1: '1880-05',
          witnesses: [
            { role: 'witness', name: 'Persoon A' },
            { role: 'witness', name: 'Persoon B', relation: 'buurvrouw' },
          ],
        },
      ],
    })
    expect(payload.text).not.toMatch(/Dijk|Anna|Bos|bank|achterhuis|Diploma|voorjaar|thuis/)
    expect(mapping).toEqual({
      pseudonyms: { 'Persoon A': 'Jan van Dijk', 'Persoon B': 'Anna Bos', 'Plaats A': 'Leeuwarden', 'Plaats B': 'Sneek' },
      persons: { P1: 'klaas', P2: 'jan', P3: 'anna' },
      facts: { F1: 'klaas-birth', F2: 'klaas-death', F3: 'jan-birth', F4: 'anna-birth', F5: 'wedding-anna', F6: 'wedding-piet' },
    })
    expect(stats).toEqual({ persons: 3, protectedPersons: 2, omitted: 0, notesSkipped: 2 })
    const answer = restorePseudonyms({ about: 'Persoon A, kleinzoon van P1, getuige bij het huwelijk met Persoon B in Plaats B' }, mapping)
    expect(answer.about).toBe('Jan van Dijk, kleinzoon van P1, getuige bij het huwelijk met Anna Bos in Sneek')
  })

  it('leaves protected persons, their facts, witnesses and the sentences naming them out in mode omit', async () => {
    await family()
    const { payload, mapping, stats } = await buildAiPayload(
      tree.db,
      { personIds: ['klaas', 'jan', 'anna'], factIds: ['wedding-anna', 'wedding-piet'] },
      { now: in2025, mode: 'omit' },
    )
    expect(JSON.parse(payload.text)).toEqual({
      persons: [
        {
          ref: 'P1',
          name: 'Klaas Jansen',
          sex: 'M',
          facts: [
            { ref: 'F1', type: 'BIRT', dateKind: 'exact', date1: '1850-03-12', place: 'Sneek', address: 'Kerkstraat 1', witnesses: [] },
            { ref: 'F2', type: 'DEAT', dateKind: 'exact', date1: '1920', cause: 'ouderdom', witnesses: [] },
          ],
          notes: ['Hij is aardig.'],
          sources: [{ source: 'Bevolkingsregister Sneek', page: '12' }],
        },
      ],
      facts: [{ ref: 'F3', type: 'MARR', dateKind: 'exact', date1: '1880-05', witnesses: [{ role: 'witness', relation: 'buurvrouw' }] }],
    })
    expect(mapping.pseudonyms).toEqual({})
    expect(mapping.facts).toEqual({ F1: 'klaas-birth', F2: 'klaas-death', F3: 'wedding-piet' })
    expect(stats).toEqual({ persons: 1, protectedPersons: 2, omitted: 2, notesSkipped: 2 })
  })

  it('sends everyone whole when the thresholds protect nobody named, and leaves out the key facts without extra facts', async () => {
    await family()
    await setSetting(tree.db, 'reports', { privacy: { enabled: false, livingWithinYears: 20 } })
    const { payload, mapping } = await buildAiPayload(tree.db, { personIds: ['jan'] }, { now: in2025 })
    expect(JSON.parse(payload.text)).toEqual({
      persons: [
        {
          ref: 'P1',
          name: 'Jan van Dijk',
          sex: 'M',
          facts: [{ ref: 'F1', type: 'BIRT', dateKind: 'exact', date1: '1990-04-01', place: 'Leeuwarden', witnesses: [] }],
          notes: ['Werkt bij de bank.'],
          sources: [{ source: 'Diploma', page: '1' }],
        },
      ],
    })
    expect(mapping.pseudonyms).toEqual({})
  })

  it('numbers the pseudonyms of many protected persons on, past Z, across the parts of the id list', async () => {
    const ids = Array.from({ length: 520 }, (_, i) => `p${String(i).padStart(3, '0')}`)
    await insertRows(tree.db, [['persons', ids.map((id) => ({ id }))]])
    const { payload, mapping, stats } = await buildAiPayload(tree.db, { personIds: ids }, { now: in2025 })
    const persons = JSON.parse(payload.text).persons as { ref: string; name: string }[]
    expect(persons).toHaveLength(520)
    expect([persons[0].name, persons[25].name, persons[26].name, persons[27].name, persons[519].name]).toEqual([
      'Persoon A',
      'Persoon Z',
      'Persoon AA',
      'Persoon AB',
      'Persoon SZ',
    ])
    expect(mapping.persons.P520).toBe('p519')
    expect(mapping.pseudonyms['Persoon AB']).toBe('Persoon AB')
    expect(stats.protectedPersons).toBe(520)
  })
})

describe('redactText', () => {
  it('redacts a text against the whole tree, and passes it unchanged without a tree', async () => {
    await family()
    const text = 'Zoek Jan van Dijk en Anna Bos in Sneek.'
    const redacted = await redactText(tree.db, text, { now: in2025 })
    assertSealedPayload(redacted.payload)
    expect(redacted.payload.text).toBe('Zoek Persoon A en Persoon B in Plaats A.')
    expect(redacted.mapping).toEqual({ pseudonyms: { 'Persoon A': 'Jan van Dijk', 'Persoon B': 'Anna Bos', 'Plaats A': 'Sneek' }, persons: {}, facts: {} })
    expect(redacted.stats).toEqual({ persons: 0, protectedPersons: 0, omitted: 0, notesSkipped: 0 })
    expect((await redactText(tree.db, text, { now: in2025, mode: 'omit' })).payload.text).toBe('')
    expect((await redactText(null, text)).payload.text).toBe(text)
    expect((await redactText(tree.db, '   ', { now: in2025 })).payload.text).toBe('')
  })

  it('hides a protected person’s full dates and, beside the name, birthplace; the shared place stays elsewhere', async () => {
    await family()
    const text = 'Jan van Dijk werd op 1 april 1990 in Leeuwarden geboren. Piet woonde in Leeuwarden. Ook 1-4-1990 staat er; Klaas kwam 12-3-1850.'
    const redacted = await redactText(tree.db, text, { now: in2025 })
    expect(redacted.payload.text).toBe('Persoon A werd op Datum A in Plaats A geboren. Piet woonde in Leeuwarden. Ook Datum A staat er; Klaas kwam 12-3-1850.')
    expect(restorePseudonyms(redacted.payload.text, redacted.mapping)).toBe(text.replace('1-4-1990', '1 april 1990'))
    expect((await redactText(tree.db, text, { now: in2025, mode: 'omit' })).payload.text).toBe('Piet woonde in Leeuwarden. Klaas kwam 12-3-1850.')
  })
})
