import { describe, expect, it } from 'vitest'
import { defaultRoleOf, FACT_TYPES, factTypeByTag } from './factTypes'
import { factTypeLabel } from './factLabel'
import { vitalKindOfTag, vitalTypeOf, VITAL_TYPES } from './vitalTypes'

describe('FACT_TYPES', () => {
  it('lists the 31 person types before the 9 relationship types, each tag once', () => {
    const owners = FACT_TYPES.map((type) => type.owner)
    expect(owners.lastIndexOf('person')).toBe(30)
    expect(owners.indexOf('relationship')).toBe(31)
    expect(owners).toHaveLength(40)
    expect(new Set(FACT_TYPES.map((type) => type.tag)).size).toBe(40)
  })

  it('has exactly the four vital types the vital cards edit', () => {
    const vital = FACT_TYPES.filter((type) => type.category === 'vital').map((type) => type.tag)
    expect(vital).toEqual(['BIRT', 'DEAT', 'BURI', 'CREM'])
  })

  it.each([
    ['CHR', 'godparent'],
    ['BAPM', 'godparent'],
    ['CHRA', 'godparent'],
    ['BIRT', 'declarant'],
    ['DEAT', 'declarant'],
    ['MARR', 'witness'],
    ['birt', 'witness'],
    ['MILI', 'witness'],
  ])('gives a new participant of %s the role %s', (tag, role) => {
    expect(defaultRoleOf(tag)).toBe(role)
  })

  it('finds rows by their exact tag only', () => {
    expect(factTypeByTag('MARR')).toMatchObject({ nl: 'Huwelijk', en: 'Marriage', owner: 'relationship' })
    expect(factTypeByTag('birt')).toBeUndefined()
  })
})

describe('factTypeLabel', () => {
  it.each<[string, string | null | undefined, string, string]>([
    ['OCCU', undefined, 'Beroep', 'Occupation'],
    ['CHR', undefined, 'Doop', 'Christening'],
    ['EVEN', null, 'Gebeurtenis', 'Event'],
    ['EVEN', '   ', 'Gebeurtenis', 'Event'],
    ['EVEN', 'birth registration', 'Geboorteaangifte', 'Birth registration'],
    ['EVEN', ' Death Registration ', 'Overlijdensaangifte', 'Death registration'],
    ['EVEN', 'Birth_Registration', 'Birth_Registration', 'Birth_Registration'],
    ['EVEN', 'military service', 'military service', 'military service'],
    ['OCCU', 'birth registration', 'Beroep', 'Occupation'],
    ['MILI', undefined, 'MILI', 'MILI'],
    ['birt', undefined, 'birt', 'birt'],
    ['EVEN', 'Constructor', 'Constructor', 'Constructor'],
    ['EVEN', '__proto__', '__proto__', '__proto__'],
  ])('names %s with custom type %j', (tag, customType, dutch, english) => {
    expect(factTypeLabel(tag, customType)).toBe(dutch)
    expect(factTypeLabel(tag, customType, 'en')).toBe(english)
  })
})

describe('vital groups', () => {
  it.each([
    ['BIRT', 'birth'],
    ['CHR', 'baptism'],
    ['CONF', 'baptism'],
    ['DEAT', 'death'],
    ['CREM', 'burial'],
    ['ORDN', null],
    ['bapm', null],
  ])('puts %s in %s', (tag, kind) => {
    expect(vitalKindOfTag(tag)).toBe(kind)
  })

  it('lists the groups in the order birth, baptism, death, burial, baptism labelled "Religie"', () => {
    expect(VITAL_TYPES.map((group) => group.kind)).toEqual(['birth', 'baptism', 'death', 'burial'])
    expect(vitalTypeOf('baptism')).toMatchObject({ label: 'Religie', tags: expect.arrayContaining(['BAPM']) })
    expect(vitalTypeOf('marriage')).toBeUndefined()
  })

  it('only groups tags of the fact type table', () => {
    for (const group of VITAL_TYPES) for (const tag of group.tags) expect(factTypeByTag(tag)).toBeDefined()
  })
})
