import { describe, expect, it } from 'vitest'
import { parseGedcomLines } from '../gedcom'
import { mapGedcomToRows } from '../import'
import { extensionsOf, mapLines } from '../testing/mapText'
import { writeGedcom } from './exportGedcom'
import { tablesOfModel } from './testing/modelTables'

const family = (...bonds: string[]) =>
  mapLines('0 HEAD', '1 GEDC', '2 VERS 5.5.1', '0 @I1@ INDI', '0 @I2@ INDI', '0 @I3@ INDI', '0 @F1@ FAM', '1 HUSB @I1@', '1 WIFE @I2@', '1 CHIL @I3@', ...bonds, '0 TRLR')

describe('the bond of a child to each parent', () => {
  it.each([
    [['2 _FREL Adopted', '2 _MREL Natural'], ['adoptive', 'biological']],
    [['2 _FREL Step', '2 _MREL foster'], ['step', 'foster']],
    [['2 _FREL Stepchild', '2 _MREL Recognized'], ['step', 'recognized']],
    [['2 _MREL Unknown'], ['biological', 'unknown']],
    [[], ['biological', 'biological']],
  ])('%j links the father and the mother as %j, and is written back so in both versions', (bonds, types) => {
    const model = family(...bonds)
    expect(model.rows.parent_child.map((link) => link.type)).toEqual(types)
    for (const version of ['5.5.1', '7.0']) {
      const text = writeGedcom(tablesOfModel(model), { version }).text
      const again = mapGedcomToRows(parseGedcomLines(text))
      expect(again.rows.parent_child.map((link) => link.type), version).toEqual(types)
    }
  })

  it('keeps a word no link type fits with the family, and links biologically', () => {
    const model = family('2 _FREL Private')
    expect(model.rows.parent_child.map((link) => link.type)).toEqual(['biological', 'biological'])
    expect(extensionsOf(model)).toContainEqual(['relationship', '_FREL', '0 _FREL Private'])
  })
})
