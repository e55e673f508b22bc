import { describe, expect, it } from 'vitest'
import { writeGedcom } from '../export/exportGedcom'
import { tablesOfModel } from '../export/testing/modelTables'
import { parseGedcomLines } from '../gedcom'
import { mapGedcomToRows } from './mapGedcomToRows'
import { extensionsOf, mapLines, pick } from '../testing/mapText'

const birthAt = (...place: string[]) => mapLines('0 HEAD', '0 @I1@ INDI', '1 BIRT', ...place, '0 TRLR')

describe('the FORM under a place', () => {
  it.each([
    ['City, State, Country', ['country', 'province', 'city'], []],
    ['town, county, COUNTRY', ['country', 'municipality', 'city'], []],
    ['City, Unknown, Country', ['country', null, 'city'], []],
    ['City, Country', [null, null, null], ['fact/FORM']],
    ['City, Shire, Country', [null, null, null], ['fact/FORM']],
  ])('%s gives the places, widest first, the types %j', (form, types, kept) => {
    const model = birthAt('2 PLAC Leiden, Zuid-Holland, Nederland', `3 FORM ${form}`)
    expect(pick(model, 'places', 'type').map((place) => place.type)).toEqual(types)
    expect(extensionsOf(model).map(([type, tag]) => `${type}/${tag}`)).toEqual(kept)
  })

  it.each(['5.5.1', '7.0'])('is written back from the types in %s and read back the same', (version) => {
    const model = birthAt('2 PLAC Leiden, Zuid-Holland, Nederland', '3 FORM City, Unknown, Country')
    const text = writeGedcom(tablesOfModel(model), { version }).text
    expect(text).toContain('3 FORM City, Unknown, Country')
    expect(pick(mapGedcomToRows(parseGedcomLines(text)), 'places', 'name', 'type')).toEqual(pick(model, 'places', 'name', 'type'))
  })

  it('leaves a type a place already has', () => {
    const model = mapLines('0 HEAD', '0 @I1@ INDI', '1 BIRT', '2 PLAC Leiden', '3 FORM City', '1 DEAT', '2 PLAC Leiden', '3 FORM Village', '0 TRLR')
    expect(pick(model, 'places', 'name', 'type')).toEqual([{ name: 'Leiden', type: 'city' }])
  })
})
