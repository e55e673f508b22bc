import { gzipSync, strToU8 } from 'fflate'
import { describe, expect, it } from 'vitest'
import { analyseGedcomBytes, analyseImportFile, ARCHIVE_FIRST, NOT_GEDCOM } from './importPreview'
import { analyseGedzip, findGedzipMainFile, normaliseArchivePath } from './gedzip'
import { runSteps } from '@/shell/lib/pacer'
import { sniffImportFormat } from './sniffImportFormat'

const bytes = (text: string) => strToU8(text)
const gedcom = (...lines: string[]) => bytes(['0 HEAD', '1 GEDC', '2 VERS 5.5.1', ...lines, '0 TRLR', ''].join('\n'))

describe('recognising an import file', () => {
  it.each([
    ['a zip', new Uint8Array([0x50, 0x4b, 0x03, 0x04, 0]), 'zip'],
    ['a gzip', gzipSync(bytes('0 HEAD')), 'gzip'],
    ['Gramps XML after a byte-order mark', bytes('\uFEFF<?xml version="1.0"?>\n<database xmlns="http://gramps-project.org/xml/1.7.1/">'), 'gramps'],
    ['the same XML without the Gramps namespace', bytes('<?xml version="1.0"?><database xmlns="http://example.org/">'), 'gedcom'],
    ['a <databases> element', bytes('<databases xmlns="http://gramps-project.org/xml/1.7.1/">'), 'gedcom'],
    ['GEDCOM X', bytes('{"persons": []}'), 'gedcomx'],
    ['JSON without the GEDCOM X arrays', bytes('{"people": []}'), 'gedcom'],
    ['broken JSON', bytes('{"persons": ['), 'gedcom'],
    ['GEDCOM', gedcom(), 'gedcom'],
  ] as const)('%s', (_, input, format) => {
    expect(sniffImportFormat(input)).toBe(format)
  })

  it('refuses archives and files without a header', () => {
    expect(() => analyseImportFile(gzipSync(gedcom()))).toThrow(ARCHIVE_FIRST)
    expect(() => analyseImportFile(bytes('{"people": []}'))).toThrow(NOT_GEDCOM)
    expect(() => analyseGedcomBytes(bytes('0 @I1@ INDI\n'))).toThrow(NOT_GEDCOM)
  })
})

describe('the preview', () => {
  it.each([
    ['a name and a version', ['1 SOUR AF', '2 NAME Aldfaer', '2 VERS 9'], 'Aldfaer 9'],
    ['no name', ['1 SOUR AF'], 'AF'],
    ['no SOUR', [], null],
  ])('names the generator from %s', (_, lines, generator) => {
    expect(analyseGedcomBytes(gedcom(...lines)).preview.generator).toBe(generator)
  })

  it('counts records, lists unknown tags by count and keeps the model’s warning list', () => {
    const { model, preview } = analyseGedcomBytes(
      gedcom('0 @I1@ INDI', '1 _A x', '1 _B x', '1 _B y', '0 @I2@ INDI', '1 _B z', '1 _A w', '1 _C q', '1 _A v', '0 @F1@ FAM', '1 HUSB @I1@'),
    )
    expect(preview).toMatchObject({ format: 'gedcom', version: '5.5.1', encoding: 'UTF-8', mediaFiles: 0 })
    expect(preview.counts).toMatchObject({ persons: 2, families: 1 })
    expect(preview.unknownTags.map((tag) => [tag.path, tag.count])).toEqual([
      ['person/_A', 3],
      ['person/_B', 3],
      ['person/_C', 1],
    ])
    expect(preview.warnings).toBe(model.warnings)
  })
})

describe('GEDZIP', () => {
  it('finds the GEDCOM file', () => {
    expect(findGedzipMainFile(['a.ged', 'gedcom.ged'])).toBe('gedcom.ged')
    expect(findGedzipMainFile(['fam/tree.GED', 'fam/photo.jpg'])).toBe('fam/tree.GED')
    expect(() => findGedzipMainFile(['__MACOSX/tree.ged', 'photo.jpg'])).toThrow('Dit archief bevat geen GEDCOM-bestand (gedcom.ged ontbreekt)')
    expect(() => findGedzipMainFile(['a.ged', 'b.ged'])).toThrow('Dit archief bevat meerdere GEDCOM-bestanden en geen gedcom.ged: a.ged, b.ged')
  })

  it.each([
    ['./photos/my%20photo.jpg', 'photos/my photo.jpg'],
    ['photos\\a.jpg', 'photos/a.jpg'],
    ['../secret.jpg', null],
    ['photos/../../secret.jpg', null],
    ['%2E%2E/secret.jpg', null],
    ['/etc/passwd', null],
    ['%2Fetc/passwd', null],
    ['C:\\Users\\a.jpg', null],
    ['file:///etc/passwd', null],
    ['', null],
  ])('normalises %s', (path, expected) => {
    expect(normaliseArchivePath(path)).toBe(expected)
  })

  it('warns about missing media and unused files, and ignores escaping paths', () => {
    const main = gedcom(
      '0 @O1@ OBJE', '1 FILE ./foto%201.jpg', '2 FORM jpg',
      '0 @O2@ OBJE', '1 FILE weg.jpg', '2 FORM jpg',
      '0 @O3@ OBJE', '1 FILE ../buiten.jpg', '2 FORM jpg',
      '0 @O4@ OBJE', '1 FILE /etc/passwd', '2 FORM jpg',
    )
    const unused = ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map((name) => `extra/${name}.txt`)
    const listing = ['fam/gedcom1.ged', 'fam/foto 1.jpg', '.DS_Store', ...unused]
    const { preview } = runSteps(analyseGedzip(main, listing, 'fam/gedcom1.ged'))
    expect(preview.format).toBe('gedzip')
    expect(preview.warnings.slice(0, 2)).toEqual([
      { code: 'gedzip-media-missing', message: 'Mediabestand staat niet in het archief: weg.jpg', line: 7, values: { path: 'weg.jpg' } },
      {
        code: 'gedzip-unused-files',
        message: '7 bestand(en) in het archief worden nergens genoemd en niet geïmporteerd: extra/a.txt, extra/b.txt, extra/c.txt, extra/d.txt, extra/e.txt, …',
        values: { count: 7, files: 'extra/a.txt, extra/b.txt, extra/c.txt, extra/d.txt, extra/e.txt, …' },
      },
    ])
  })
})
