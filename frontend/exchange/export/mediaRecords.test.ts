import { describe, expect, it } from 'vitest'
import { parseGedcomLines } from '../gedcom'
import { mapGedcomToRows, type ImportModel } from '../import'
import { extensionsOf, mapLines, pick } from '../testing/mapText'
import { writeGedcom } from './exportGedcom'
import { tablesOfModel } from './testing/modelTables'

const NOW = new Date('2026-03-04T05:06:07Z')

function exportedLines(model: ImportModel, version: string): string[] {
  return writeGedcom(tablesOfModel(model), { version, now: NOW }).text.split('\r\n')
}

/** The lines of the first media record. */
function mediaRecord(lines: string[]): string[] {
  const start = lines.findIndex((line) => / OBJE$/.test(line) && line.startsWith('0 '))
  const end = lines.findIndex((line, at) => at > start && line.startsWith('0 '))
  return lines.slice(start, end)
}

const mediaColumns = (model: ImportModel) => pick(model, 'media', 'file_name', 'original_name', 'mime', 'title')

describe('a media record whose file the import did not find', () => {
  it.each([
    ['a 5.5.1 record', '5.5.1', ['0 @M1@ OBJE', '1 FILE C:\\fotos\\oma.JPG', '2 FORM JPG', '2 TITL Oma']],
    ['a 5.5 link with FORM beside FILE', '5.5', ['0 @I1@ INDI', '1 OBJE', '2 FORM jpeg', '2 FILE fotos/oma.jpg', '2 TITL Oma']],
    ['a 7.0 record with a media type and an escaped blank', '7.0', ['0 @M1@ OBJE', '1 FILE fotos/mijn%20oma.jpg', '2 FORM image/jpeg', '3 MEDI PHOTO', '2 TITL Oma']],
  ])('from %s keeps its path, type and title', (_case, version, lines) => {
    const model = mapLines('0 HEAD', '1 GEDC', `2 VERS ${version}`, ...lines, '0 TRLR')
    const [path] = model.mediaRefs.map((reference) => reference.path)
    expect(mediaColumns(model)).toEqual([{ file_name: '', original_name: path, mime: 'image/jpeg', title: 'Oma' }])
    expect(model.unknownTags.has('media/FORM')).toBe(false)
  })

  it.each([
    ['5.5.1', ['1 FILE C:\\fotos\\mijn oma.JPG', '2 FORM jpeg', '2 TITL Oma']],
    ['7.0', ['1 FILE C:%5Cfotos%5Cmijn%20oma.JPG', '2 FORM image/jpeg', '2 TITL Oma']],
  ])('is written in %s with its path as FILE and its FORM under it, and read back the same', (version, written) => {
    const model = mapLines('0 HEAD', '1 GEDC', '2 VERS 5.5.1', '0 @I1@ INDI', '1 OBJE @M1@', '0 @M1@ OBJE', '1 FILE C:\\fotos\\mijn oma.JPG', '2 FORM JPG', '2 TITL Oma', '0 TRLR')
    const lines = exportedLines(model, version)
    expect(mediaRecord(lines).slice(1)).toEqual(written)
    const again = mapGedcomToRows(parseGedcomLines(lines.join('\n')))
    expect(mediaColumns(again)).toEqual(mediaColumns(model))
  })

  it.each([
    ['image/png', 'image/png'],
    ['IMAGE/PNG', 'image/png'],
    ['application/octet-stream', null],
    ['png', 'image/png'],
    ['image', null],
  ])('reads FORM %s as the type %s', (form, mime) => {
    const model = mapLines('0 HEAD', '1 GEDC', '2 VERS 7.0', '0 @M1@ OBJE', '1 FILE a', `2 FORM ${form}`, '0 TRLR')
    expect(model.rows.media.map((row) => row.mime)).toEqual([mime])
  })

  it.each([
    ['beside FILE', ['1 OBJE', '2 FORM wav', '2 FILE lied.wav']],
    ['under FILE', ['1 OBJE', '2 FILE lied.wav', '3 FORM wav']],
  ])('keeps a form word that names no known type %s and writes it back under FILE in 5.5.1', (_case, link) => {
    const model = mapLines('0 HEAD', '1 GEDC', '2 VERS 5.5', '0 @I1@ INDI', ...link, '0 TRLR')
    expect(extensionsOf(model)).toEqual([['media', 'FORM', '0 FORM wav']])
    const lines = exportedLines(model, '5.5.1')
    expect(mediaRecord(lines).slice(1)).toEqual(['1 FILE lied.wav', '2 FORM wav'])
    const again = mapGedcomToRows(parseGedcomLines(lines.join('\n')))
    expect([mediaColumns(again), extensionsOf(again).filter(([type]) => type === 'media')]).toEqual([mediaColumns(model), extensionsOf(model)])
    expect(mediaRecord(exportedLines(model, '7.0')).slice(1)).toEqual(['1 FILE lied.wav', '2 FORM application/octet-stream'])
  })

  it('without a type is written in 7.0 with the type that names none, and read back without one', () => {
    const model = mapLines('0 HEAD', '1 GEDC', '2 VERS 5.5.1', '0 @M1@ OBJE', '1 FILE lied.jpg', '0 @I1@ INDI', '1 OBJE @M1@', '0 TRLR')
    const lines = exportedLines(model, '7.0')
    expect(mediaRecord(lines).slice(1)).toEqual(['1 FILE lied.jpg', '2 FORM application/octet-stream'])
    expect(mediaColumns(mapGedcomToRows(parseGedcomLines(lines.join('\n'))))).toEqual(mediaColumns(model))
  })
})
