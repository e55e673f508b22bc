import { describe, expect, it } from 'vitest'
import { extensionsOf, mapLines, pick } from '../testing/mapText'
import { IMPORT_TABLES } from '.'

const HEAD = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1']

describe('mapGedcomToRows', () => {
  it('maps a file of only HEAD and TRLR to nothing', () => {
    const model = mapLines(...HEAD, '0 TRLR')
    for (const table of IMPORT_TABLES) expect(model.rows[table]).toEqual([])
    expect(model.warnings).toEqual([])
    expect(model.unknownTags.size).toBe(0)
    expect(model.accounting).toEqual({ total: 4, mapped: 4, extensions: 0, skipped: 0 })
    expect(model.version).toBe('5.5.1')
  })

  it('keeps records it cannot map on the tree, counted except the submitter', () => {
    const model = mapLines(
      ...HEAD,
      '0 INDI',
      '1 NAME Zonder /Xref/',
      '0 @N1@ NOTE Niet gebruikt',
      '0 @U1@ _CUSTOM waarde',
      '1 _SUB x',
      '0 @SUBM1@ SUBM',
      '1 NAME Ik',
      '0 TRLR',
    )
    expect(model.rows.persons).toEqual([])
    expect(extensionsOf(model)).toEqual([
      ['tree', 'INDI', '0 INDI\n1 NAME Zonder /Xref/'],
      ['tree', 'NOTE', '0 @N1@ NOTE Niet gebruikt'],
      ['tree', '_CUSTOM', '0 @U1@ _CUSTOM waarde\n1 _SUB x'],
      ['tree', 'SUBM', '0 @SUBM1@ SUBM\n1 NAME Ik'],
    ])
    expect(model.rows.extensions[2].value).toBe('@U1@')
    expect([...model.unknownTags.keys()]).toEqual(['tree/INDI', 'tree/NOTE', 'tree/_CUSTOM'])
    expect(model.accounting).toEqual({ total: 11, mapped: 4, extensions: 7, skipped: 0 })
  })

  it('keeps an unknown line under a fact on the fact, relevelled to 0', () => {
    const model = mapLines(...HEAD, '0 @I1@ INDI', '1 BIRT', '2 _FOO bar', '3 _SUB x', '4 CONT y', '0 TRLR')
    const fact = model.rows.facts[0]
    expect(model.rows.extensions).toEqual([
      expect.objectContaining({ target_type: 'fact', target_id: fact.id, tag: '_FOO', value: 'bar', raw_lines: '0 _FOO bar\n1 _SUB x\n2 CONT y', sort_order: 0 }),
    ])
    expect(model.unknownTags.get('fact/_FOO')).toEqual({ count: 1, line: 6 })
    expect(model.accounting).toEqual({ total: 9, mapped: 6, extensions: 3, skipped: 0 })
  })

  it('keeps a line left below a consumed line on the nearest row, not as a record', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 BIRT',
      '2 PLAC Leiden',
      '3 MAP',
      '4 LATI N52.16',
      '4 LONG E4.49',
      '4 _ZOOM 12',
      '1 SOUR @S9@',
      '2 PAGE 12',
      '0 TRLR',
    )
    const fact = model.rows.facts[0]
    const person = model.rows.persons[0]
    expect(pick(model, 'extensions', 'target_type', 'target_id', 'tag')).toEqual([
      { target_type: 'fact', target_id: fact.id, tag: '_ZOOM' },
      { target_type: 'person', target_id: person.id, tag: 'PAGE' },
    ])
    expect(model.warnings.map((w) => w.code)).toEqual(['missing-source'])
  })

  it('reads a TIME and a PHRASE under the date of an event into the fact', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 BIRT',
      '2 DATE 3 MAR 1900',
      '3 TIME 10:15',
      '3 PHRASE kort na de middag',
      '1 DEAT',
      '2 DATE',
      '3 PHRASE in de oorlog',
      '1 BURI',
      '2 TIME 09:00',
      '2 DATE 1 APR 1950',
      '3 TIME 11:00',
      '0 TRLR',
    )
    expect(pick(model, 'facts', 'type', 'date_kind', 'date1', 'date_text', 'time')).toEqual([
      { type: 'BIRT', date_kind: 'exact', date1: '1900-03-03', date_text: 'kort na de middag', time: '10:15' },
      { type: 'DEAT', date_kind: 'text', date1: null, date_text: 'in de oorlog', time: null },
      { type: 'BURI', date_kind: 'exact', date1: '1950-04-01', date_text: null, time: '09:00' },
    ])
    expect(model.rows.extensions).toEqual([])
  })

  it('keeps both records of a doubled xref, the second under its own id, with a warning', () => {
    const model = mapLines(
      ...HEAD,
      '0 @I1@ INDI',
      '1 NAME Eerste //',
      '0 @I1@ INDI',
      '1 NAME Tweede //',
      '0 @F1@ FAM',
      '1 HUSB @I1@',
      '0 @N1@ NOTE eerste',
      '0 @N1@ NOTE tweede',
      '0 TRLR',
    )
    const [first, second] = model.rows.persons
    expect(first.id).not.toBe(second.id)
    expect([first.gedcom_xref, second.gedcom_xref]).toEqual(['I1', null])
    expect(pick(model, 'names', 'person_id', 'given')).toEqual([
      { person_id: first.id, given: 'Eerste' },
      { person_id: second.id, given: 'Tweede' },
    ])
    expect(model.rows.relationships[0].person1_id).toBe(first.id)
    expect(model.warnings.map((w) => [w.code, w.line])).toEqual([
      ['duplicate-xref', 6],
      ['duplicate-xref', 11],
    ])
    expect(extensionsOf(model)).toEqual([
      ['tree', 'NOTE', '0 @N1@ NOTE eerste'],
      ['tree', 'NOTE', '0 @N1@ NOTE tweede'],
    ])
  })

  it('reads a GEDCOM 7 void pointer as no pointer, without a warning', () => {
    const model = mapLines(
      '0 HEAD',
      '1 GEDC',
      '2 VERS 7.0',
      '0 @I1@ INDI',
      '1 SOUR @VOID@',
      '2 PAGE 12',
      '1 SNOTE @VOID@',
      '1 OBJE @VOID@',
      '0 @F1@ FAM',
      '1 HUSB @VOID@',
      '1 WIFE @I1@',
      '1 CHIL @VOID@',
      '0 TRLR',
    )
    expect(model.warnings).toEqual([])
    expect(pick(model, 'relationships', 'person1_id', 'person2_id')).toEqual([{ person1_id: null, person2_id: model.rows.persons[0].id }])
    expect(pick(model, 'extensions', 'target_type', 'tag')).toEqual([{ target_type: 'person', tag: 'PAGE' }])
  })

  it('warns for each skipped line and still accounts for it', () => {
    const lines = [...HEAD, '0 @I1@ INDI', '1 NAME Jan', 'rommel', '3 DATE 1900', '0 TRLR']
    const model = mapLines(...lines)
    expect(model.warnings).toEqual([
      { code: 'malformed-line', message: 'Regel 6 is geen geldige GEDCOM-regel en is overgeslagen', line: 6 },
      { code: 'malformed-line', message: 'Regel 7 is geen geldige GEDCOM-regel en is overgeslagen', line: 7 },
    ])
    expect(model.accounting).toEqual({ total: 8, mapped: 6, extensions: 0, skipped: 2 })
  })

  it('counts a continuation with the line it continues', () => {
    const model = mapLines(...HEAD, '0 @I1@ INDI', '1 NOTE a', '2 CONT b', '1 _X c', '2 CONC d', '0 TRLR')
    expect(model.accounting).toEqual({ total: 9, mapped: 7, extensions: 2, skipped: 0 })
  })
})
