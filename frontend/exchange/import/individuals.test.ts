import { describe, expect, it } from 'vitest'
import { extensionsOf, mapLines, pick } from '../testing/mapText'

const HEAD = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1']
const person = (...lines: string[]) => mapLines(...HEAD, '0 @I1@ INDI', ...lines, '0 TRLR')

describe('individuals', () => {
  it('reads sex, Aldfaer times, the reference mark, web links and research tags', () => {
    const model = person(
      '1 SEX x',
      '1 _NEW',
      '2 TYPE 1',
      '2 DATE 3 JAN 2020',
      '3 TIME 10:15:00',
      '1 CHAN',
      '2 DATE 4 feb 2021',
      '3 TIME 8:00',
      '1 _REFERENCE',
      '1 _WWW https://example.org/jan',
      '1 WWW ftp://oud',
      '1 _INQUBIRT',
      '1 RIN 12',
      '1 RESN privacy',
    )
    expect(pick(model, 'persons', 'sex', 'created_at', 'updated_at', 'gedcom_xref')).toEqual([
      { sex: 'U', created_at: '2020-01-03T10:15:00.000Z', updated_at: '2021-02-04T08:00:00.000Z', gedcom_xref: 'I1' },
    ])
    expect(model.referencePersonId).toBe(model.rows.persons[0].id)
    expect(pick(model, 'links', 'url', 'sort_order')).toEqual([{ url: 'https://example.org/jan', sort_order: 0 }])
    expect(pick(model, 'todos', 'text', 'done')).toEqual([{ text: 'Uit te zoeken: geboortegegevens', done: 0 }])
    expect(extensionsOf(model).map(([type, tag]) => `${type}/${tag}`)).toEqual(['person/WWW', 'person/_INQUBIRT', 'person/RIN', 'person/RESN'])
    expect([...model.unknownTags.keys()]).toEqual(['person/WWW', 'person/RESN'])
  })

  it('keeps a _NEW with more than a type and date silently, taking its time all the same', () => {
    const model = person('1 _NEW', '2 TYPE 1', '2 DATE 3 JAN 2020', '2 NOTE extra')
    expect(model.rows.persons[0].created_at).toBe('2020-01-03T00:00:00.000Z')
    expect(extensionsOf(model)).toEqual([['person', '_NEW', '0 _NEW\n1 TYPE 1\n1 DATE 3 JAN 2020\n1 NOTE extra']])
    expect(model.unknownTags.size).toBe(0)
  })

  it.each([
    ['NAME Jan /van Dam/', ['2 SPFX van'], { given: 'Jan', prefix: 'van', surname: 'Dam', suffix: null }],
    ['NAME Jan', [], { given: 'Jan', prefix: null, surname: null, suffix: null }],
    ['NAME /Dam/ Jr.', [], { given: null, prefix: null, surname: 'Dam', suffix: 'Jr.' }],
    ['NAME Jan /Dam/', ['2 GIVN Johannes', '2 SURN Damme', '2 NSFX sr'], { given: 'Johannes', prefix: null, surname: 'Damme', suffix: 'sr' }],
  ])('splits %s', (line, sub, expected) => {
    expect(pick(person(`1 ${line}`, ...sub), 'names', 'given', 'prefix', 'surname', 'suffix')).toEqual([expected])
  })

  it('gives the first name priority and types by TYPE, reading _PATR before PATR', () => {
    const model = person('1 NAME Jan /Dam/', '2 _PATR Pietersz', '2 PATR Pieterszoon', '2 NICK Jantje', '2 NPFX dr.', '1 NAME Johan /Dam/', '1 NAME Jo /Dam/', '2 TYPE Married')
    expect(pick(model, 'names', 'type', 'is_primary', 'patronymic', 'nickname', 'title', 'sort_order')).toEqual([
      { type: 'birth', is_primary: 1, patronymic: 'Pietersz', nickname: 'Jantje', title: 'dr.', sort_order: 0 },
      { type: 'other', is_primary: 0, patronymic: null, nickname: null, title: null, sort_order: 1 },
      { type: 'married', is_primary: 0, patronymic: null, nickname: null, title: null, sort_order: 2 },
    ])
    expect(extensionsOf(model)).toEqual([['name', 'PATR', '0 PATR Pieterszoon']])
  })

  it('reads a TYPE word that every object answers to as an unknown type', () => {
    const model = person('1 NAME Jan /Dam/', '2 TYPE constructor', '1 NAME Jo /Dam/', '2 TYPE __proto__')
    expect(pick(model, 'names', 'type')).toEqual([{ type: 'birth' }, { type: 'other' }])
  })

  it('reads facts with their description, type, cause, age, address and places', () => {
    const model = person(
      '1 DEAT Y',
      '2 CAUS  koorts ',
      '2 AGE 71y',
      '2 PLAC Leiden, Zuid-Holland, Nederland',
      '1 OCCU landbouwer',
      '1 FACT',
      '2 TYPE Lidmaatschap',
      '1 RESI',
      '2 ADDR Breestraat 1',
      '3 CITY Leiden',
      '3 STAE Zuid-Holland',
      '3 CTRY Nederland',
      '3 POST 2311 CS',
      '2 _ALDFAER_TIME 10.00',
    )
    expect(pick(model, 'facts', 'type', 'custom_type', 'description', 'cause', 'age_text', 'address', 'postal_code', 'time', 'sort_order')).toEqual([
      { type: 'DEAT', custom_type: null, description: null, cause: 'koorts', age_text: '71y', address: null, postal_code: null, time: null, sort_order: 0 },
      { type: 'OCCU', custom_type: null, description: 'landbouwer', cause: null, age_text: null, address: null, postal_code: null, time: null, sort_order: 1 },
      { type: 'EVEN', custom_type: 'Lidmaatschap', description: null, cause: null, age_text: null, address: null, postal_code: null, time: null, sort_order: 2 },
      { type: 'RESI', custom_type: null, description: null, cause: null, age_text: null, address: 'Breestraat 1', postal_code: '2311 CS', time: '10.00', sort_order: 3 },
    ])
    expect(pick(model, 'places', 'name')).toEqual([{ name: 'Nederland' }, { name: 'Zuid-Holland' }, { name: 'Leiden' }])
    const [death, , , residence] = model.rows.facts
    expect(death.place_id).toBe(model.rows.places[2].id)
    expect(residence.place_id).toBe(death.place_id)
    expect(model.rows.extensions).toEqual([])
  })

  it('makes places per wider place and keeps the first coordinates', () => {
    const model = person(
      '1 BIRT',
      '2 PLAC Leiden, Zuid-Holland',
      '3 MAP',
      '4 LATI N52.1601',
      '4 LONG E4.4970',
      '1 BAPM',
      '2 PLAC leiden, zuid-holland',
      '3 MAP',
      '4 LATI S12.5',
      '4 LONG W1',
      '1 DEAT',
      '2 PLAC Leiden, Utrecht',
    )
    expect(pick(model, 'places', 'name', 'latitude', 'longitude', 'geo_source')).toEqual([
      { name: 'Zuid-Holland', latitude: undefined, longitude: undefined, geo_source: undefined },
      { name: 'Leiden', latitude: 52.1601, longitude: 4.497, geo_source: 'gedcom' },
      { name: 'Utrecht', latitude: undefined, longitude: undefined, geo_source: undefined },
      { name: 'Leiden', latitude: undefined, longitude: undefined, geo_source: undefined },
    ])
  })

  it.each([
    ['FROM 1850 TO 1900', 1850, 1900, 0],
    ['BEF 1900', null, 1900, 0],
    ['BEF 3 MAR 1900', null, 1900, 0],
    ['BET 1800 AND 1810', 1800, 1810, 0],
    ['EST 1850', null, null, 1],
  ])('reads the years of a religion dated %s', (date, from, to, extensions) => {
    const model = person('1 RELI Rooms-Katholiek', `2 DATE ${date}`)
    expect(pick(model, 'person_religions', 'from_year', 'to_year')).toEqual([{ from_year: from, to_year: to }])
    expect(model.rows.extensions.filter((row) => row.target_type === 'person_religion')).toHaveLength(extensions)
  })

  it('makes one religion per name whatever its case', () => {
    const model = mapLines(...HEAD, '0 @I1@ INDI', '1 RELI rooms-katholiek', '0 @I2@ INDI', '1 RELI Rooms-Katholiek', '2 SOUR bron', '0 TRLR')
    expect(model.rows.religions).toEqual([{ id: 'import:rooms-katholiek', name: 'rooms-katholiek', parent_id: null, is_builtin: 0 }])
    expect(model.rows.person_religions.map((row) => row.religion_id)).toEqual(['import:rooms-katholiek', 'import:rooms-katholiek'])
    expect(model.rows.citations[0].target_type).toBe('person')
  })
})

describe('participants', () => {
  const witnessed = (...lines: string[]) =>
    mapLines(...HEAD, '0 @I1@ INDI', '1 CHR', ...lines, '0 @I2@ INDI', '0 TRLR')

  it.each([
    [['2 ASSO @I2@', '3 RELA baptize'], { role: 'godparent', relation_text: 'baptize' }],
    [['2 ASSO @I2@', '3 ROLE GODP', '4 PHRASE peetoom'], { role: 'godparent', relation_text: 'peetoom' }],
    [['2 ASSO @I2@', '3 ROLE WITN', '3 _ROLE informant'], { role: 'informant', relation_text: null }],
    [['2 ASSO @I2@', '3 ROLE OTHER'], { role: 'other', relation_text: null }],
    [['2 ASSO @I2@'], { role: 'witness', relation_text: null }],
    [['2 ASSO @I2@', '3 RELA constructor'], { role: 'witness', relation_text: 'constructor' }],
    [['2 ASSO @I2@', '3 RELA __proto__'], { role: 'witness', relation_text: '__proto__' }],
  ])('reads %j', (lines, expected) => {
    const model = witnessed(...lines)
    expect(pick(model, 'fact_participants', 'role', 'relation_text')).toEqual([expected])
    expect(model.rows.fact_participants[0].person_id).toBe(model.rows.persons[1].id)
  })

  it('reads a witness by name and a GEDCOM 7 participant without record', () => {
    const model = witnessed('2 _WITN Jan Jansen', '3 _QUAY 2', '2 ASSO @VOID@', '3 PHRASE Piet Pietersen', '3 ROLE WITN', '4 PHRASE buurman', '2 ASSO @I9@', '3 _QUAY 1')
    expect(pick(model, 'fact_participants', 'person_id', 'name_text', 'role', 'relation_text', 'sort_order')).toEqual([
      { person_id: null, name_text: 'Jan Jansen', role: 'witness', relation_text: null, sort_order: 0 },
      { person_id: null, name_text: 'Piet Pietersen', role: 'witness', relation_text: 'buurman', sort_order: 1 },
      { person_id: null, name_text: null, role: 'witness', relation_text: null, sort_order: 2 },
    ])
    expect(pick(model, 'extensions', 'target_type', 'tag')).toEqual([
      { target_type: 'fact_participant', tag: '_QUAY' },
      { target_type: 'fact_participant', tag: '_QUAY' },
    ])
    expect(model.unknownTags.get('fact_participant/_QUAY')).toEqual({ count: 1, line: 7 })
    expect(model.warnings.map((w) => w.message)).toEqual(['Persoon @I9@ bestaat niet'])
  })
})
