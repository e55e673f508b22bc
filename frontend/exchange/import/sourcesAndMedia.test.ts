import { describe, expect, it } from 'vitest'
import { extensionsOf, mapLines, pick } from '../testing/mapText'

const HEAD = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1']

describe('sources, citations and repositories', () => {
  it('reads a source record with its repository and titles one without TITL from its text', () => {
    const longLine = 'x'.repeat(100)
    const model = mapLines(
      ...HEAD,
      '0 @S1@ SOUR',
      '1 TITL  Doopboek Leiden ',
      '1 AUTH NH Kerk',
      '1 ABBR DTB',
      '1 WWW https://archief.nl/1',
      '1 REPO @R1@',
      '2 CALN 1004',
      '2 _MEDI Boek',
      '1 RIN 7',
      '0 @S2@ SOUR',
      `1 TEXT ${longLine}`,
      '2 CONT tweede regel',
      '1 REPO @R9@',
      '2 CALN 12',
      '0 @S3@ SOUR',
      '0 @R1@ REPO',
      '1 NAME Erfgoed Leiden',
      '1 ADDR Boisotkade 2a',
      '0 TRLR',
    )
    expect(pick(model, 'sources', 'title', 'author', 'abbreviation', 'url', 'repository', 'archive_ref', 'note', 'gedcom_xref')).toEqual([
      { title: 'Doopboek Leiden', author: 'NH Kerk', abbreviation: 'DTB', url: 'https://archief.nl/1', repository: 'Erfgoed Leiden', archive_ref: '1004', note: null, gedcom_xref: 'S1' },
      { title: 'x'.repeat(80), author: null, abbreviation: null, url: null, repository: null, archive_ref: '12', note: `${longLine}\ntweede regel`, gedcom_xref: 'S2' },
      { title: '(zonder titel)', author: null, abbreviation: null, url: null, repository: null, archive_ref: null, note: null, gedcom_xref: 'S3' },
    ])
    expect(extensionsOf(model)).toEqual([
      ['repository', 'ADDR', '0 ADDR Boisotkade 2a'],
      ['source', '_MEDI', '0 _MEDI Boek'],
      ['source', 'RIN', '0 RIN 7'],
    ])
    expect(model.warnings.map((w) => [w.code, w.line])).toEqual([['source-no-title', 18]])
  })

  it('reads citations with page, quality, date and text, and shares inline sources by title', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 SOUR @S1@',
      '2 PAGE Akte 12',
      '2 QUAY 2',
      '2 QUAY 4',
      '2 DATA',
      '3 DATE BET 1800 AND 1810',
      '3 TEXT  Jan werd geboren ',
      '2 _EXTRA x',
      '1 SOUR Doopboek',
      '2 QUAY',
      '1 SOUR @S9@',
      '0 @I2@ INDI',
      '1 SOUR doopBOEK',
      '2 QUAY x',
      '0 @S1@ SOUR',
      '1 TITL Bron',
      '0 TRLR',
    )
    expect(pick(model, 'citations', 'page', 'quality', 'date_kind', 'date1', 'text', 'sort_order')).toEqual([
      { page: 'Akte 12', quality: 2, date_kind: 'between', date1: '1800', text: 'Jan werd geboren', sort_order: 0 },
      { page: null, quality: 0, date_kind: null, date1: null, text: null, sort_order: 1 },
      { page: null, quality: null, date_kind: null, date1: null, text: null, sort_order: 2 },
    ])
    const inline = model.rows.sources.find((source) => source.title === 'Doopboek')!
    expect(model.rows.citations.slice(1).map((c) => c.source_id)).toEqual([inline.id, inline.id])
    expect(model.rows.sources).toHaveLength(2)
    expect(extensionsOf(model)).toEqual([['citation', '_EXTRA', '0 _EXTRA x']])
    expect(model.warnings).toEqual([{ code: 'missing-source', message: 'Bron @S9@ bestaat niet', line: 15, values: { pointer: '@S9@' } }])
  })
})

describe('notes', () => {
  it('copies a note record for each reference and keeps an inline note with its owner', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 NOTE @N1@',
      '1 NOTE  inline',
      '2 CONT tekst',
      '2 _X y',
      '1 NOTE',
      '0 @I2@ INDI',
      '1 SNOTE @N1@',
      '1 NOTE @N2@',
      '0 @N1@ NOTE Gedeeld',
      '1 _REC z',
      '0 TRLR',
    )
    const [first, second] = model.rows.persons
    expect(pick(model, 'notes', 'target_id', 'text', 'sort_order')).toEqual([
      { target_id: first.id, text: 'Gedeeld', sort_order: 0 },
      { target_id: first.id, text: ' inline\ntekst', sort_order: 1 },
      { target_id: second.id, text: 'Gedeeld', sort_order: 2 },
    ])
    expect(pick(model, 'extensions', 'target_type', 'target_id', 'tag')).toEqual([
      { target_type: 'note', target_id: 'N1', tag: '_REC' },
      { target_type: 'person', target_id: first.id, tag: '_X' },
    ])
    expect(model.stats.noteRecords).toBe(1)
    expect(model.warnings.map((w) => w.message)).toEqual(['Notitie @N2@ bestaat niet'])
  })
})

describe('media', () => {
  it('makes one media row per record however often it is linked, and records the path without opening it', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 OBJE @M1@',
      '1 OBJE @M1@',
      '1 BIRT',
      '2 OBJE @M1@',
      '0 @M1@ OBJE',
      '1 FILE C:\\fotos\\oma.JPG',
      '2 FORM JPG',
      '2 TITL Oma',
      '0 @M2@ OBJE',
      '1 FILE /data/scan.tif',
      '2 FORM image/tiff',
      '1 NOTE Niet gekoppeld',
      '0 @M3@ OBJE',
      '1 TITL Leeg',
      '0 TRLR',
    )
    expect(pick(model, 'media', 'file_name', 'original_name', 'mime', 'title')).toEqual([
      { file_name: '', original_name: 'C:\\fotos\\oma.JPG', mime: 'image/jpeg', title: 'Oma' },
      { file_name: '', original_name: '/data/scan.tif', mime: 'image/tiff', title: null },
      { file_name: '', original_name: null, mime: null, title: 'Leeg' },
    ])
    const [oma] = model.rows.media
    expect(pick(model, 'media_links', 'media_id', 'target_type', 'is_primary', 'sort_order')).toEqual([
      { media_id: oma.id, target_type: 'person', is_primary: 1, sort_order: 0 },
      { media_id: oma.id, target_type: 'person', is_primary: 0, sort_order: 1 },
      { media_id: oma.id, target_type: 'fact', is_primary: 1, sort_order: 2 },
    ])
    expect(model.mediaRefs.map((ref) => [ref.path, ref.line])).toEqual([
      ['C:\\fotos\\oma.JPG', 9],
      ['/data/scan.tif', 13],
    ])
    expect(pick(model, 'notes', 'target_type', 'text')).toEqual([{ target_type: 'media', text: 'Niet gekoppeld' }])
    expect(model.warnings.map((w) => [w.code, w.line])).toEqual([['media-no-file', 17]])
  })

  it('reads only the known short forms as media types, whatever else FORM holds', () => {
    const forms = ['jpg', ' PDF ', 'TIF', 'image/png', '__proto__', 'constructor', 'toString', '']
    const model = mapLines(...HEAD, ...forms.flatMap((form, at) => [`0 @M${at}@ OBJE`, `1 FILE scan${at}`, `2 FORM ${form}`]), '0 TRLR')
    expect(model.rows.media.map((row) => row.mime)).toEqual(['image/jpeg', 'application/pdf', 'image/tiff', 'image/png', null, null, null, null])
  })

  it('warns for a pointer to no media record', () => {
    const model = mapLines(...HEAD, '0 @I1@ INDI', '1 OBJE @M7@', '0 TRLR')
    expect(model.warnings).toEqual([{ code: 'missing-media', message: 'Mediabestand @M7@ bestaat niet', line: 5, values: { pointer: '@M7@' } }])
    expect(model.rows.media_links).toEqual([])
  })
})
