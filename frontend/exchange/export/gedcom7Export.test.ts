import { describe, expect, it } from 'vitest'
import { decodeGedcomBytes } from '../gedcom'
import { corpusFile } from '../testing/corpora'
import { encodeGedcomText, writeGedcom } from './exportGedcom'
import { structureTablesPresent, validateGedcom7 } from './testing/gedcom7Validator'
import { richTree } from './testing/richTree'

const NOW = new Date('2026-03-04T05:06:07Z')

const wrap = (body: string) => `0 HEAD\n1 GEDC\n2 VERS 7.0\n${body}\n0 TRLR\n`

describe.skipIf(!structureTablesPresent())('GEDCOM 7.0 output', () => {
  it('of a tree with every kind of data is valid 7.0', () => {
    for (const privacy of ['none', 'name-only', 'omit']) {
      const { text } = writeGedcom(richTree(), { version: '7.0', privacy, now: NOW, fileName: 'boom.ged', appVersion: '0.19.0' })
      expect(validateGedcom7(text), privacy).toEqual([])
    }
  })

  it('keeps the forms 7.0 demands where 5.5.1 writes free text', () => {
    const { text } = writeGedcom(richTree(), { version: '7.0', now: NOW })
    const lines = text.split('\r\n')
    expect(lines).toContain('2 FORM image/jpeg')
    expect(lines).toContain('2 FORM application/octet-stream')
    expect(lines).not.toContain('1 FILE boom.ged')
    expect(lines).toContain('2 TYPE MARRIED')
    expect(lines.slice(lines.indexOf('2 TYPE OTHER'), lines.indexOf('2 TYPE OTHER') + 2)).toEqual(['2 TYPE OTHER', '3 PHRASE religious'])
    expect(lines).toContain('3 PHRASE rond de oogst')
    expect(lines).toContain('2 AGE 50y')
    expect(lines).toContain('0 @N1@ SNOTE Een losse notitie')
    expect(lines.slice(lines.indexOf('0 _UNMAPPED'), lines.indexOf('0 _UNMAPPED') + 2)).toEqual(['0 _UNMAPPED', '1 ADDR Achtergebleven regel'])
    expect(text).not.toMatch(/ CONC /)
    expect(encodeGedcomText(text, '7.0')[0]).toBe('0'.charCodeAt(0))
  })

  it('the validator accepts the official example files', () => {
    for (const name of ['gedcom7/gedcom70/maximal70.ged', 'gedcom7/gedcom70/minimal70.ged']) {
      expect(validateGedcom7(decodeGedcomBytes(corpusFile(name)).text), name).toEqual([])
    }
  })

  it.each([
    ['a short media form', '0 @M1@ OBJE\n1 FILE a.jpg\n2 FORM jpeg', /not a media type/],
    ['a missing media form', '0 @M1@ OBJE\n1 FILE a.jpg', /lacks its required FORM/],
    ['a lower-case enumeration value', '0 @I1@ INDI\n1 SEX m', /not a value of SEX/],
    ['a text date in parentheses', '0 @I1@ INDI\n1 BIRT\n2 DATE (rond 1850)', /not a 7.0 date/],
    ['a leftover line as a record', '0 ADDR Hoofdstraat', /ADDR may not stand under the file/],
    ['a continuation by CONC', '0 @I1@ INDI\n1 NOTE ab\n2 CONC cd', /CONC does not exist/],
    ['a pointer to nothing', '0 @F1@ FAM\n1 HUSB @I9@', /no record has/],
    ['an event with a description', '0 @I1@ INDI\n1 BIRT thuis', /not Y or empty/],
    ['two records under one identifier', '0 @I1@ INDI\n0 @I1@ INDI', /second record/],
  ])('the validator refuses %s', (_case, body, problem) => {
    expect(validateGedcom7(wrap(body)).join('\n')).toMatch(problem)
  })
})
