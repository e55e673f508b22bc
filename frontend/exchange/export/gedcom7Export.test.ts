import { describe, expect, it } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { mapGedcomToRows } from '../import'
import { corpusFile, corpusFiles } from '../testing/corpora'
import { encodeGedcomText, writeGedcom } from './exportGedcom'
import { structureTablesPresent, validateGedcom7 } from './testing/gedcom7Validator'
import { tablesOfModel } from './testing/modelTables'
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

  it.each(corpusFiles().map((file) => [file.name, file.bytes] as const))('of %s imported is valid 7.0', (_name, bytes) => {
    const model = mapGedcomToRows(parseGedcomLines(decodeGedcomBytes(bytes).text), { now: NOW.toISOString() })
    const { text } = writeGedcom(tablesOfModel(model), { version: '7.0', now: NOW })
    expect(validateGedcom7(text)).toEqual([])
  })

  /** A 5.5.1 file imported and written as 7.0: the lines of the written file. */
  const written7 = (body: string) => {
    const model = mapGedcomToRows(parseGedcomLines(`0 HEAD\n1 GEDC\n2 VERS 5.5.1\n${body}\n0 TRLR\n`), { now: NOW.toISOString() })
    const { text } = writeGedcom(tablesOfModel(model), { version: '7.0', now: NOW })
    expect(validateGedcom7(text)).toEqual([])
    return text.split('\r\n')
  }

  it.each([
    ['a record number 7.0 does not know', '0 @I1@ INDI\n1 RIN 12', ['1 _RIN 12'], ['1 RIN 12']],
    ['an extension tag', '0 @I1@ INDI\n1 _UID 0A1B', ['1 _UID 0A1B'], []],
    ['a restriction in lower case', '0 @I1@ INDI\n1 RESN locked', ['1 RESN LOCKED'], ['1 _RESN locked']],
    ['a restriction of no known value', '0 @I1@ INDI\n1 RESN secret', ['1 _RESN secret'], ['1 RESN secret']],
    ['an alias as a name', '0 @I1@ INDI\n1 ALIA Jan /Dam/', ['1 _ALIA Jan /Dam/'], ['1 ALIA Jan /Dam/']],
    ['an alias pointing at a person', '0 @I1@ INDI\n1 ALIA @I2@\n0 @I2@ INDI', ['1 ALIA @I2@'], ['1 _ALIA @I2@']],
    ['an alias pointing at a family', '0 @I1@ INDI\n1 ALIA @F1@\n0 @F1@ FAM', ['1 _ALIA @F1@'], ['1 ALIA @F1@']],
    ['a shared note no record is written for', '0 @S1@ SOUR\n1 TITL Doopboek\n1 SNOTE @N9@', ['1 _SNOTE @N9@'], ['1 SNOTE @N9@']],
    ['a shared note written as a record', '0 @S1@ SOUR\n1 TITL Doopboek\n1 SNOTE @N9@\n0 @N9@ SNOTE Los', ['1 SNOTE @N9@'], ['1 _SNOTE @N9@']],
    ['a note pointer where 7.0 takes text', '0 @S1@ SOUR\n1 TITL Doopboek\n1 REPO @R1@\n2 NOTE @N5@\n0 @R1@ REPO\n1 NAME Archief', ['1 _NOTE @N5@'], ['1 NOTE @N5@']],
    ['a change date in small letters', '0 @S1@ SOUR\n1 TITL Doopboek\n1 CHAN\n2 DATE 14 Jan 2001', ['2 DATE 14 JAN 2001'], ['2 _CHAN']],
    ['a change without its date', '0 @S1@ SOUR\n1 TITL Doopboek\n1 CHAN\n2 NOTE x', ['1 _CHAN'], ['1 CHAN']],
    ['an age that is a word', '0 @F1@ FAM\n1 ENGA\n2 HUSB\n3 AGE CHILD', ['3 AGE', '4 PHRASE CHILD'], ['3 _AGE CHILD']],
    ['an age of the husband in its form', '0 @F1@ FAM\n1 ENGA\n2 HUSB\n3 AGE 30y', ['3 AGE 30y'], ['4 PHRASE 30y']],
    ['a husband without his age', '0 @F1@ FAM\n1 ENGA\n2 HUSB\n3 NOTE x', ['2 HUSB', '3 AGE', '3 _NOTE x'], []],
    ['an association by relation only', '0 @I1@ INDI\n1 ASSO @I2@\n2 RELA Vriend\n0 @I2@ INDI', ['1 ASSO @I2@', '2 ROLE OTHER', '2 _RELA Vriend'], ['2 RELA Vriend']],
    ['a submitter without a name', '0 @U1@ SUBM\n1 ADDR Hoofdstraat 1', ['0 @U1@ SUBM', '1 NAME', '1 ADDR Hoofdstraat 1'], []],
    ['a note record whose identifier has small letters', '0 @_header1@ NOTE Kop', ['0 @_HEADER1@ SNOTE Kop'], ['0 @_header1@ SNOTE Kop']],
    ['a stored text beginning with an at-sign', '0 @N1@ NOTE @ vooraan', ['0 @N1@ SNOTE @@ vooraan'], ['0 @N1@ SNOTE @ vooraan']],
  ])('keeps %s within the 7.0 structures', (_case, body, present, absent) => {
    const lines = written7(body)
    expect(lines.join('\n')).toContain(present.join('\n'))
    for (const line of absent) expect(lines).not.toContain(line)
  })

  it('keeps a media record without a file, and the links to it, as extensions', () => {
    const lines = written7('0 @I1@ INDI\n1 OBJE @M1@\n0 @M1@ OBJE\n1 TITL Portret\n1 BLOB\n2 CONT .HM.......k.1..F.jo.5')
    expect(lines).toContain('1 _OBJE @M1@')
    expect(lines).toContain('0 @M1@ _OBJE')
    expect(lines).not.toContain('0 @M1@ OBJE')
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
