import { describe, expect, it } from 'vitest'
import type { SqlValue } from '@/tree/sql'
import { encodeGedcomText, PRIVACY_NOTE, writeGedcom, type ExportOptions } from './exportGedcom'
import { COLUMN, exportTablesOf, readExportTables, type ExportSource, type ExportTable, type ExportTables } from './exportTables'
import { GedcomWriter } from './GedcomWriter'
import { richTree, richTreeRows } from './testing/richTree'

const NOW = new Date('2026-03-04T05:06:07Z')
const STAMP = '2020-01-01T00:00:00Z'

type Rows = Partial<Record<ExportTable, Record<string, SqlValue>[]>>

function tree(rows: Rows): ExportTables {
  return exportTablesOf(rows, null)
}

const person = (id: string, extra: Record<string, SqlValue> = {}) => ({ id, sex: 'M', privacy: 'auto', living: 0, created_at: STAMP, updated_at: STAMP, ...extra })
const name = (personId: string, given: string, surname: string) => ({ id: `n-${personId}`, person_id: personId, type: 'birth', is_primary: 1, given, surname })
const family = (id: string, one: string | null, two: string | null, type = 'marriage') => ({ id, type, person1_id: one, person2_id: two, created_at: STAMP, updated_at: STAMP })

function lines(tables: ExportTables, options: Partial<ExportOptions> = {}): string[] {
  return writeGedcom(tables, { version: '5.5.1', now: NOW, ...options }).text.split('\r\n')
}

/** The lines of the record whose first line is given, up to the next record. */
function record(all: string[], head: string): string[] {
  const start = all.indexOf(head)
  if (start < 0) return []
  const end = all.findIndex((line, i) => i > start && line.startsWith('0 '))
  return all.slice(start, end)
}

describe('the line writer', () => {
  it('cuts long 5.5.1 text into CONC lines of 240 and leaves 7.0 text whole', () => {
    const old = new GedcomWriter(false)
    old.put(1, 'NOTE', 'a'.repeat(500))
    expect(old.lines.map((line) => line.length)).toEqual([6 + 1 + 234, 7 + 240, 7 + 26])
    expect(old.lines[1].startsWith('2 CONC ')).toBe(true)
    const v7 = new GedcomWriter(true)
    v7.put(1, 'NOTE', 'a'.repeat(500))
    expect(v7.lines).toHaveLength(1)
  })

  it('never splits a surrogate pair and writes empty lines of a text as bare CONT', () => {
    const writer = new GedcomWriter(false)
    writer.put(1, 'NOTE', `eerste\n${'b'.repeat(239)}😀rest\n\nlaatste`)
    expect(writer.lines).toEqual(['1 NOTE eerste', `2 CONT ${'b'.repeat(239)}`, '3 CONC 😀rest', '2 CONT', '2 CONT laatste'])
  })

  it.each([
    ['@ aan het begin', '1 NOTE @@ aan het begin'],
    ['@woord@', '1 NOTE @woord@'],
    ['mail@example.org', '1 NOTE mail@example.org'],
  ])('escapes only a leading @ that is no pointer: %s', (value, line) => {
    const writer = new GedcomWriter(false)
    writer.put(1, 'NOTE', value)
    expect(writer.lines).toEqual([line])
  })

  it('shifts stored lines, drops what has no level and still cuts them in 5.5.1', () => {
    const writer = new GedcomWriter(false)
    writer.raw(1, `0 _X een\ngeen regel\n1 _Y ${'c'.repeat(300)}`)
    expect(writer.lines[0]).toBe('1 _X een')
    expect(writer.lines[1].startsWith('2 _Y ccc')).toBe(true)
    expect(writer.lines[2]).toMatch(/^3 CONC c+$/)
    expect(writer.lines.every((line) => line.length <= 255)).toBe(true)
  })
})

describe('the export', () => {
  it('gives the same bytes for the same tree, with a byte-order mark only in 5.5.1', () => {
    const once = encodeGedcomText(writeGedcom(richTree(), { version: '5.5.1', now: NOW }).text, '5.5.1')
    const twice = encodeGedcomText(writeGedcom(richTree(), { version: '5.5.1', now: NOW }).text, '5.5.1')
    expect(twice).toEqual(once)
    expect([...once.slice(0, 4)]).toEqual([0xef, 0xbb, 0xbf, '0'.charCodeAt(0)])
    expect(new TextDecoder().decode(once).endsWith('0 TRLR\r\n')).toBe(true)
  })

  it('writes every line of a rich tree within 255 characters in 5.5.1', () => {
    const all = lines(richTree())
    expect(all.filter((line) => line.length > 255)).toEqual([])
  })

  it('writes the header, a submitter of its own when none is stored, and the family type words', () => {
    const all = lines(
      tree({
        persons: [person('a'), person('b')],
        relationships: [family('f1', 'a', 'b', 'registered_partnership'), family('f2', 'a', null), family('f3', 'b', null, 'cohabitation')],
      }),
      { fileName: 'boom.ged', appVersion: '0.19.0' },
    )
    expect(all.slice(0, 13)).toEqual([
      '0 HEAD', '1 SOUR Verdalin', '2 NAME Verdalin', '2 VERS 0.19.0', '1 DATE 4 MAR 2026', '2 TIME 05:06:07', '1 SUBM @SUBM@',
      '1 FILE boom.ged', '1 GEDC', '2 VERS 5.5.1', '2 FORM LINEAGE-LINKED', '1 CHAR UTF-8', '0 @I1@ INDI',
    ])
    expect(record(all, '0 @F1@ FAM')).toContain('1 MARR')
    expect(record(all, '0 @F1@ FAM')).toContain('2 TYPE partners')
    expect(record(all, '0 @F2@ FAM')).toContain('1 MARR Y')
    // A relationship without a marriage is written without one: the import reads a family without MARR as that.
    expect(record(all, '0 @F3@ FAM').filter((line) => /^1 MARR|^2 TYPE/.test(line))).toEqual([])
    expect(record(all, '0 @SUBM@ SUBM')).toEqual(['0 @SUBM@ SUBM', '1 NAME Verdalin'])
    const v7 = writeGedcom(tree({}), { version: '7.0', now: NOW }).text
    expect(v7).not.toMatch(/SUBM/)
  })

  it('keeps stored identifiers, draws the next free one, and never gives one twice', () => {
    const all = lines(
      tree({
        persons: [person('a', { gedcom_xref: 'I1' }), person('b'), person('c', { gedcom_xref: 'I1' })],
        media: [{ id: 'm', file_name: 'f.jpg', mime: 'image/jpeg', publish: 1 }],
        media_links: [{ id: 'l', media_id: 'm', target_type: 'person', target_id: 'a' }],
        extensions: [{ id: 'e', target_type: 'tree', target_id: '', tag: '_X', raw_lines: '0 @M1@ _X bewaard' }],
      }),
    )
    expect(all.filter((line) => / INDI$/.test(line))).toEqual(['0 @I1@ INDI', '0 @I2@ INDI', '0 @I3@ INDI'])
    expect(all).toContain('0 @M2@ OBJE')
    expect(all).toContain('0 @M1@ _X bewaard')
  })

  it('gives a record of another kind a drawn identifier that an earlier record already carries, and keeps one not drawn yet', () => {
    const all = lines(
      tree({
        // a is drawn I2: I1 is stored on b. The families store identifiers of persons.
        persons: [person('a'), person('b', { gedcom_xref: 'I1' })],
        relationships: [family('r1', 'a', 'b'), { ...family('r2', 'a', null), gedcom_xref: 'I2' }, { ...family('r3', 'b', null), gedcom_xref: 'I1' }, { ...family('r4', 'b', null), gedcom_xref: 'I9' }],
      }),
    )
    expect(all.filter((line) => / (INDI|FAM)$/.test(line))).toEqual(['0 @I2@ INDI', '0 @I1@ INDI', '0 @F1@ FAM', '0 @F2@ FAM', '0 @F3@ FAM', '0 @I9@ FAM'])
  })

  it('writes "Y" for an event with nothing under it and a text date in parentheses unless it is a period', () => {
    const all = lines(
      tree({
        persons: [person('a')],
        facts: [
          { id: 'f1', owner_type: 'person', owner_id: 'a', type: 'DEAT', date_kind: 'none' },
          { id: 'f2', owner_type: 'person', owner_id: 'a', type: 'BURI', date_kind: 'none' },
          { id: 'f3', owner_type: 'person', owner_id: 'a', type: 'BIRT', date_kind: 'text', date_text: 'From May to June' },
          { id: 'f4', owner_type: 'person', owner_id: 'a', type: 'CHR', date_kind: 'text', date_text: 'in de zomer' },
        ],
        notes: [{ id: 'n', target_type: 'fact', target_id: 'f2', field: null, text: 'Graf onbekend' }],
      }),
    )
    expect(all).toContain('1 DEAT Y')
    expect(record(all, '0 @I1@ INDI')).toEqual(expect.arrayContaining(['1 BURI', '2 NOTE Graf onbekend', '2 DATE From May to June', '2 DATE (in de zomer)']))
  })

  describe('privacy', () => {
    const livingRows = (): Rows => ({
      persons: [person('man', { living: 1 }), person('vrouw', { sex: 'F' }), person('kind'), person('vriend', { living: 1 })],
      names: [name('man', 'Piet', 'Geheim'), name('vrouw', 'Els', 'Open'), name('kind', 'Kees', 'Open'), name('vriend', 'Vera', 'Verborgen')],
      facts: [
        { id: 'd1', owner_type: 'person', owner_id: 'vrouw', type: 'DEAT', date_kind: 'exact', date1: '1950-01-01' },
        { id: 'd2', owner_type: 'person', owner_id: 'kind', type: 'DEAT', date_kind: 'none' },
      ],
      fact_participants: [
        { id: 'p1', fact_id: 'd1', person_id: 'man', name_text: 'Piet Geheim', role: 'declarant', relation_text: null },
        { id: 'p2', fact_id: 'd1', person_id: null, name_text: 'Buurman Jansen', role: 'witness', relation_text: null },
      ],
      relationships: [family('f', 'man', 'vrouw')],
      parent_child: [{ id: 'pc', child_id: 'kind', parent_id: 'man', relationship_id: 'f', certainty: 3 }],
    })
    const living = () => tree(livingRows())

    it('"omit" leaves a protected person out everywhere, also as a named participant', () => {
      const result = writeGedcom(living(), { version: '5.5.1', privacy: 'omit', now: NOW })
      expect(result.omitted).toBe(2)
      expect(result.persons).toBe(2)
      expect(result.text).not.toMatch(/Geheim|Verborgen/)
      expect(result.text).toContain('_WITN Buurman Jansen')
      const fam = record(result.text.split('\r\n'), '0 @F1@ FAM')
      expect(fam.filter((line) => / (HUSB|WIFE|CHIL) /.test(line))).toEqual(['1 WIFE @I1@', '1 CHIL @I2@'])
      const v7 = writeGedcom(living(), { version: '7.0', privacy: 'omit', now: NOW }).text
      expect(v7).not.toMatch(/Geheim|Verborgen/)
    })

    it('"omit" drops a family whose partners are both protected', () => {
      const tables = tree({ ...livingRows(), relationships: [family('f', 'man', 'vriend')], parent_child: [] })
      const result = writeGedcom(tables, { version: '5.5.1', privacy: 'omit', now: NOW })
      expect(result.families).toBe(0)
    })

    it('"name-only" writes names, sex, the privacy note, the family links and the change date of a protected person', () => {
      const all = lines(living(), { privacy: 'name-only' })
      const man = record(all, '0 @I1@ INDI')
      expect(man.filter((line) => line.startsWith('1 '))).toEqual(['1 NAME Piet /Geheim/', '1 SEX M', `1 NOTE ${PRIVACY_NOTE}`, '1 FAMS @F1@', '1 CHAN'])
      expect(record(all, '0 @F1@ FAM')).toContain('1 HUSB @I1@')
    })

    it('"none" writes everyone in full; the living test sees a death without a year as deceased', () => {
      expect(writeGedcom(living(), { version: '5.5.1', now: NOW }).omitted).toBe(0)
      const result = writeGedcom(living(), { version: '5.5.1', privacy: 'omit', now: NOW, personIds: ['kind'] })
      expect(result.persons).toBe(1)
    })
  })

  it('writes marriage witnesses on their own records and registration participants on the subject in 5.5.1', () => {
    const tables = tree({
      persons: [person('bruid'), person('getuige'), person('peter')],
      relationships: [family('f', 'bruid', null)],
      facts: [
        { id: 'm', owner_type: 'relationship', owner_id: 'f', type: 'MARR', date_kind: 'none' },
        { id: 'c1', owner_type: 'person', owner_id: 'bruid', type: 'CHR', date_kind: 'none' },
        { id: 'c2', owner_type: 'person', owner_id: 'bruid', type: 'CHR', date_kind: 'none' },
      ],
      fact_participants: [
        { id: 'w', fact_id: 'm', person_id: 'getuige', role: 'witness', relation_text: null },
        { id: 'g1', fact_id: 'c1', person_id: 'peter', role: 'godparent', relation_text: 'baptize' },
        { id: 'g2', fact_id: 'c2', person_id: 'peter', role: 'godparent', relation_text: 'baptize' },
      ],
    })
    const all = lines(tables)
    expect(record(all, '0 @I2@ INDI')).toEqual(expect.arrayContaining(['1 _ASSO @F1@', '2 TYPE FAM', '2 RELA civil']))
    const bride = record(all, '0 @I1@ INDI')
    expect(bride.slice(bride.indexOf('1 ASSO @I3@'), bride.indexOf('1 ASSO @I3@') + 2)).toEqual(['1 ASSO @I3@', '2 RELA baptize'])
    // The second baptism keeps its godparent under the fact.
    expect(bride.slice(bride.indexOf('1 CHR', 2))).toEqual(expect.arrayContaining(['2 ASSO @I3@', '3 RELA baptize']))
    expect(record(all, '0 @F1@ FAM')).not.toEqual(expect.arrayContaining([expect.stringMatching(/ASSO/)]))

    const witn = lines(tables, { witnessStyle: 'witn' })
    expect(record(witn, '0 @I1@ INDI')).not.toContain('1 ASSO @I3@')
    expect(record(witn, '0 @I2@ INDI')).toContain('1 _ASSO @F1@')
  })

  it('shares one repository record per exact text and writes media only when asked', () => {
    const tables = richTree()
    const rows = richTreeRows()
    const withCase = exportTablesOf({ ...rows, sources: [...rows.sources, { id: 'src4', title: 'Kerkboek', repository: 'TRESOAR' }] }, 'anna')
    const all = lines(withCase)
    expect(all.filter((line) => / REPO$/.test(line))).toEqual(['0 @R1@ REPO', '0 @R2@ REPO'])
    const result = writeGedcom(tables, { version: '5.5.1', now: NOW })
    expect(result.mediaFiles.map((file) => file.fileName).sort()).toEqual(['0190a1b2-foto.jpg', '0190a1b3-akte.pdf', '0190a1b4-lied.mp3'])
    expect(result.mediaFiles.every((file) => file.path === `media/${file.fileName}`)).toBe(true)
    expect(result.text).not.toContain('0190a1b5-x.png')
    const none = writeGedcom(tables, { version: '5.5.1', now: NOW, media: false })
    expect(none.mediaFiles).toEqual([])
    expect(none.text).not.toMatch(/OBJE/)
  })

  it('writes an empty scope with its sources, submitter and trailer only', () => {
    const result = writeGedcom(richTree(), { version: '5.5.1', now: NOW, personIds: [] })
    expect([result.persons, result.families]).toEqual([0, 0])
    expect(result.text).not.toMatch(/ INDI\r\n| FAM\r\n/)
    expect(result.text.match(/^0 @S\w+@ SOUR$/gm)).toHaveLength(3)
  })

  it.each(['5.5.1', '7.0'])('writes each record its own creation and change date, however many records share a stamp (%s)', (version) => {
    const later = '2021-02-03T04:05:06Z'
    const persons = [person('p1'), person('p2', { updated_at: later }), person('p3', { created_at: later, updated_at: STAMP }), person('p4')]
    const all = lines(tree({ persons, relationships: [{ ...family('f1', 'p1', 'p4'), updated_at: later }] }), { version })
    const stamps = (head: string) => record(all, head).filter((line) => /^[123] (_NEW|CHAN|TYPE 1|DATE|TIME)/.test(line))
    const written = (created: string, changed: string) => [
      '1 _NEW', '2 TYPE 1', `2 DATE ${created === STAMP ? '1 JAN 2020' : '3 FEB 2021'}`, `3 TIME ${created === STAMP ? '00:00:00' : '04:05:06'}`,
      '1 CHAN', `2 DATE ${changed === STAMP ? '1 JAN 2020' : '3 FEB 2021'}`, `3 TIME ${changed === STAMP ? '00:00:00' : '04:05:06'}`,
    ]
    expect(['@I1@', '@I2@', '@I3@', '@I4@'].map((xref) => stamps(`0 ${xref} INDI`))).toEqual([
      written(STAMP, STAMP), written(STAMP, later), written(later, STAMP), written(STAMP, STAMP),
    ])
    expect(stamps('0 @F1@ FAM')).toEqual(['1 CHAN', '2 DATE 3 FEB 2021', '3 TIME 04:05:06'])
  })

  it('writes stored words that every object answers to as words it does not know', () => {
    const tables = tree({
      persons: [person('a'), person('b')],
      names: [{ ...name('a', 'Jan', 'Dam'), type: 'constructor' }],
      facts: [{ id: 'c', owner_type: 'person', owner_id: 'a', type: 'CHR', date_kind: 'none' }],
      fact_participants: [{ id: 'w', fact_id: 'c', person_id: 'b', role: 'constructor', relation_text: null }],
      media: [{ id: 'm', file_name: 'f', mime: 'constructor', publish: 1 }],
      media_links: [{ id: 'l', media_id: 'm', target_type: 'person', target_id: 'a' }],
    })
    const old = lines(tables)
    expect(record(old, '0 @M1@ OBJE')).toEqual(['0 @M1@ OBJE', '1 FILE media/f'])
    const v7 = writeGedcom(tables, { version: '7.0', now: NOW }).text.split('\r\n')
    expect(record(v7, '0 @I1@ INDI')).toEqual(expect.arrayContaining(['2 TYPE OTHER', '3 PHRASE constructor', '3 ROLE OTHER']))
  })

  it('writes coordinates with their hemisphere letters', () => {
    const all = lines(richTree())
    expect(all).toEqual(expect.arrayContaining(['4 LATI S33.9', '4 LONG E151.2']))
  })
})

describe('reading the tree', () => {
  it('takes each table in one query, in the order it is walked, and the reference person', async () => {
    const sqls: string[] = []
    const db = {
      query: async () => [{ value: 'b' }],
      queryRows: async (sql: string) => {
        sqls.push(sql)
        return sql.startsWith('SELECT t.rowid, t.sex') ? [['b', 'F'], ['a', 'M']] : []
      },
    } as unknown as ExportSource
    const tables = await readExportTables(db)
    expect(tables.persons.map((row) => row[COLUMN.persons.id])).toEqual(['b', 'a'])
    expect(tables.referencePersonId).toBe('b')
    expect(sqls).toHaveLength(16)
    expect(sqls.find((sql) => sql.includes('FROM persons'))).toMatch(/ORDER BY t.created_at, t.gedcom_xref, t.id$/)
  })
})
