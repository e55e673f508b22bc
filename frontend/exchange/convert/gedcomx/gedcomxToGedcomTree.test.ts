import { strToU8 } from 'fflate'
import { describe, expect, it } from 'vitest'
import { analyseImportFile } from '../../analysis'
import { serializeGedcomNode } from '../../gedcom'
import { mapGedcomToRows } from '../../import'
import { numberedIds, pick, TEST_NOW } from '../../testing/mapText'
import { gedcomxDateToGedcom, gedcomxToGedcomTree, gedcomxToGedcomTreeSteps, isGedcomX, NOT_GEDCOMX } from '.'

const X = 'http://gedcomx.org/'
const person = (id: string, gender: string, given: string, surname: string, extra: object = {}) => ({
  id,
  gender: { type: X + gender },
  names: [{ nameForms: [{ parts: [{ type: X + 'Given', value: given }, { type: X + 'Surname', value: surname }] }] }],
  ...extra,
})
const parentChild = (parent: string, child: string, extra: object = {}) => ({
  type: X + 'ParentChild',
  person1: { resource: '#' + parent },
  person2: { resource: '#' + child },
  ...extra,
})

/** A small family: a couple with a child, a child of a parent pair who are no couple, a single mother. */
const FAMILY = {
  persons: [
    person('p1', 'Male', 'Jan', 'Dam', {
      identifiers: { 'http://gedcomx.org/Primary': ['x'] },
      facts: [
        { type: X + 'Birth', date: { formal: '+1850-03-07' }, place: { description: '#leiden' } },
        { type: X + 'Occupation', value: 'smid', sources: [{ description: '#s1', page: 'p. 3' }] },
      ],
    }),
    person('p2', 'Female', 'Grietje', 'Berg'),
    person('p3', 'Male', 'Kees', 'Dam', { media: [{ description: '#m1' }] }),
    person('p4', 'Female', 'Lies', 'Smit'),
    person('p5', 'Intersex', 'Sam', 'Smit'),
    person('p6', 'Male', 'Piet', 'Vos'),
  ],
  relationships: [
    { id: 'r1', type: X + 'Couple', person1: { resource: '#p1' }, person2: { resource: '#p2' } },
    parentChild('p1', 'p3'),
    parentChild('p2', 'p3'),
    parentChild('p4', 'p5', { facts: [{ type: X + 'AdoptiveParent' }] }),
    parentChild('p6', 'p5'),
    parentChild('p4', 'p6'),
  ],
  events: [
    {
      type: X + 'Marriage',
      date: { formal: '+1875/+1876' },
      place: { description: '#leiden' },
      roles: [{ person: { resource: '#p1' } }, { person: { resource: '#p2' } }, { person: { resource: '#p6' }, type: X + 'Witness' }],
    },
    { type: X + 'Census', roles: [{ person: { resource: '#nobody' } }] },
  ],
  places: [
    { id: 'leiden', names: [{ value: 'Leiden' }], jurisdiction: { resource: '#zh' }, latitude: 52.16, longitude: 4.49 },
    { id: 'zh', names: [{ value: 'Zuid-Holland' }, { value: 'South Holland' }] },
  ],
  sourceDescriptions: [
    { id: 's1', titles: [{ value: 'Doopboek' }], citations: [{ value: 'DTB Leiden 12' }], repository: { resource: '#a1' } },
    { id: 'm1', about: 'file:///fotos/kees%20dam.jpg', mediaType: 'image/jpeg', titles: [{ value: 'Kees' }] },
  ],
  agents: [{ id: 'a1', names: [{ value: 'Erfgoed Leiden' }] }, { id: 'a2', names: [{ value: 'Iemand' }] }],
  attribution: { contributor: { resource: '#a2' } },
}

/** The analysis of a document of one person, Jan Dam, and the records given in one of its lists. */
function analyseWith(list: string, records: object[]) {
  const jan = person('p1', 'Male', 'Jan', 'Dam')
  const document = { persons: [jan], [list]: list === 'persons' ? [jan, ...records] : records }
  return analyseImportFile(strToU8(JSON.stringify(document)))
}

describe('gedcomxToGedcomTree', () => {
  it('refuses what is no GEDCOM X document and accepts one with only source descriptions', () => {
    expect(isGedcomX({ sourceDescriptions: [] })).toBe(true)
    expect(isGedcomX([{ persons: [] }])).toBe(false)
    expect(() => gedcomxToGedcomTree({ description: 'x' })).toThrow(NOT_GEDCOMX)
  })

  it('maps to the persons, families, events and places the document holds', () => {
    const { doc, warnings } = gedcomxToGedcomTree(FAMILY)
    const model = mapGedcomToRows(doc, { now: TEST_NOW, newId: numberedIds() })
    expect(model.stats.persons).toBe(6)
    // The couple, the parents of Sam who are no couple, and Lies alone for Piet.
    expect(pick(model, 'relationships', 'gedcom_xref', 'type')).toEqual([
      { gedcom_xref: 'r1', type: 'marriage' },
      { gedcom_xref: 'F_p4_p6', type: 'relationship' },
      { gedcom_xref: 'F_p4', type: 'relationship' },
    ])
    expect(pick(model, 'facts', 'type', 'date_kind', 'date1', 'date2', 'description')).toEqual([
      { type: 'BIRT', date_kind: 'exact', date1: '1850-03-07', date2: null, description: null },
      { type: 'OCCU', date_kind: 'none', date1: null, date2: null, description: 'smid' },
      { type: 'MARR', date_kind: 'between', date1: '1875', date2: '1876', description: null },
    ])
    expect(pick(model, 'places', 'name', 'latitude')).toEqual([
      { name: 'Zuid-Holland', latitude: undefined },
      { name: 'Leiden', latitude: 52.16 },
    ])
    expect(pick(model, 'fact_participants', 'role', 'person_id')).toEqual([{ role: 'witness', person_id: model.rows.persons[5].id }])
    expect(pick(model, 'sources', 'title', 'repository', 'note')).toEqual([{ title: 'Doopboek', repository: 'Erfgoed Leiden', note: 'DTB Leiden 12' }])
    expect(model.mediaRefs.map((ref) => ref.path)).toEqual(['/fotos/kees dam.jpg'])
    expect(pick(model, 'media', 'mime', 'title')).toEqual([{ mime: 'image/jpeg', title: 'Kees' }])
    expect(model.rows.parent_child).toHaveLength(5)
    expect(model.rows.names[4]).toMatchObject({ given: 'Sam', surname: 'Smit' })
    expect(model.rows.persons[4].sex).toBe('U')
    expect(warnings.map((w) => w.code)).toEqual(['gedcomx-gender', 'gedcomx-child-relation'])
    expect(model.warnings).toEqual([])
    const unknown = [...model.unknownTags.keys()]
    expect(unknown).toEqual(
      expect.arrayContaining(['person/_GEDCOMX_IDENTIFIERS', 'person/_GEDCOMX_GENDER', 'citation/_GEDCOMX_PAGE', 'tree/_GEDCOMX_EVENT', 'tree/_GEDCOMX_PLACE', 'tree/_GEDCOMX_AGENT', 'tree/_GEDCOMX_ATTRIBUTION']),
    )
    const adopted = model.rows.extensions.find((row) => row.tag === '_GEDCOMX_PARENTCHILD')!
    expect(adopted.target_type).toBe('relationship')
    expect(JSON.parse(adopted.value as string).facts[0].type).toBe(X + 'AdoptiveParent')
  })

  it('pairs a child of three parents with the couple and gives the third a family alone', () => {
    const { doc, warnings } = gedcomxToGedcomTree({
      persons: [person('a', 'Male', 'A', 'X'), person('b', 'Female', 'B', 'X'), person('c', 'Female', 'C', 'X'), person('k', 'Male', 'K', 'X')],
      relationships: [
        { id: 'ab', type: X + 'Couple', person1: { resource: '#a' }, person2: { resource: '#b' } },
        parentChild('c', 'k'),
        parentChild('a', 'k'),
        parentChild('b', 'k'),
      ],
    })
    const families = doc.records.filter((record) => record.tag === 'FAM').map((record) => serializeGedcomNode(record).join('|'))
    expect(families).toEqual(['0 @ab@ FAM|1 HUSB @a@|1 WIFE @b@|1 CHIL @k@', '0 @F_c@ FAM|1 WIFE @c@|1 CHIL @k@'])
    expect(warnings.map((w) => [w.code, w.message])).toEqual([
      ['gedcomx-parents', '1 kind(eren) met meer dan twee ouders: ouders die geen paar vormen zijn als eenoudergezin ingelezen'],
    ])
  })

  it('gives each principal who is no couple the event, and names of other types and forms travel along', () => {
    const { doc } = gedcomxToGedcomTree({
      persons: [
        person('a', 'Male', 'A', 'X', { names: [{ type: X + 'Nickname', nameForms: [{ fullText: 'Aa' }, { fullText: 'Ab' }] }] }),
        person('b', 'Female', 'B', 'X'),
      ],
      events: [{ type: X + 'Marriage', roles: [{ person: { resource: '#a' } }, { person: { resource: '#b' }, type: X + 'Principal' }] }],
    })
    const [a, b] = doc.records.filter((record) => record.tag === 'INDI').map((record) => serializeGedcomNode(record))
    expect(a).toEqual(['0 @a@ INDI', '1 NAME Aa', '2 _GEDCOMX_NAMETYPE Nickname', '2 _GEDCOMX_NAMEFORMS [{"fullText":"Ab"}]', '1 SEX M', '1 EVEN', '2 TYPE Marriage'])
    expect(b).toContain('1 EVEN')
  })

  it.each([
    ['persons', {}],
    ['persons', { id: '', names: [], facts: [{}], gender: { type: ' ' } }],
    ['persons', { display: { name: 'Jan' }, links: { self: { href: 'x' } } }],
    ['relationships', {}],
    ['sourceDescriptions', { titles: [] }],
    ['agents', { names: [{ value: '' }] }],
    ['places', {}],
    ['events', { roles: [] }],
  ])('skips an empty record among %s, counts it, and writes nothing of it: %j', (list, empty) => {
    const { preview, model } = analyseWith(list, [empty, empty])
    expect(preview.counts).toMatchObject({ persons: 1, families: 0, sources: 0, media: 0, places: 0 })
    expect(model.rows.extensions).toEqual([])
    expect(preview.unknownTags).toEqual([])
    expect(preview.warnings).toEqual([{ code: 'gedcomx-empty', message: '2 record(s) zonder gegevens zijn overgeslagen', values: { count: 2 } }])
  })

  it.each([
    ['persons', { id: 'p2' }, { persons: 2 }],
    ['persons', { names: [{ nameForms: [{ fullText: 'Kees' }] }] }, { persons: 1 }],
    ['persons', { private: false }, { persons: 1 }],
    ['relationships', { id: 'r1' }, { families: 0 }],
    ['sourceDescriptions', { titles: [{ value: 'Doopboek' }] }, { sources: 1 }],
    ['places', { names: [{ value: 'Leiden' }] }, { places: 0 }],
  ])('keeps a record among %s that holds anything: %j', (list, record, counts) => {
    const { preview } = analyseWith(list, [record])
    expect(preview.counts).toMatchObject(counts)
    expect(preview.warnings.map((warning) => warning.code)).not.toContain('gedcomx-empty')
  })

  it('gives the page turns between persons', () => {
    const many = { persons: Array.from({ length: 1000 }, (_, i) => person(`p${i}`, i % 2 ? 'Female' : 'Male', 'Jan', `Dam${i}`)) }
    const steps = gedcomxToGedcomTreeSteps(many)
    let turns = 0
    while (!steps.next().done) turns++
    expect(turns).toBeGreaterThanOrEqual(3)
  })
})

describe('gedcomxDateToGedcom', () => {
  it.each([
    ['+1850-03-07', '7 MAR 1850'],
    ['A+1850', 'ABT 1850'],
    ['+1850/+1900', 'BET 1850 AND 1900'],
    ['/+1900', 'BEF 1900'],
    ['+1850/', 'AFT 1850'],
    ['+1850/P10Y', null],
    ['A+1850/+1900', null],
    ['+1850-03-07T10:00:00', '7 MAR 1850'],
    ['-0044', null],
  ])('%s gives %s', (formal, expected) => {
    expect(gedcomxDateToGedcom(formal)).toBe(expected)
  })

  it('keeps a date it cannot convert as text with one warning, and an original without formal as written', () => {
    const { doc, warnings } = gedcomxToGedcomTree({
      persons: [{ id: 'a', facts: [{ type: X + 'Birth', date: { formal: '+1850/P10Y' } }, { type: X + 'Death', date: { original: 'about 1850' } }] }],
    })
    const [birth, death] = doc.records[1].children.slice(1)
    expect(birth.children[0].value).toBe('(+1850/P10Y)')
    expect(death.children[0].value).toBe('about 1850')
    expect(warnings).toEqual([{ code: 'gedcomx-date', message: '1 datum(s) uit GEDCOM X zijn als tekst overgenomen', values: { count: 1 } }])
  })
})
