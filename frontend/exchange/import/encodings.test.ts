import { describe, expect, it } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines, type GedcomNode } from '../gedcom'
import { corpusFile, corpusFiles } from '../testing/corpora'
import { manyPersonsCounts, manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { numberedIds, TEST_NOW } from '../testing/mapText'
import { IMPORT_TABLES, mapGedcomToRows, type ImportModel } from '.'

const hasCorpora = corpusFiles().length > 0

function mapBytes(bytes: Uint8Array): ImportModel {
  return mapGedcomToRows(parseGedcomLines(decodeGedcomBytes(bytes).text), { now: TEST_NOW, newId: numberedIds() })
}

/**
 * The ASCII file writes ? for every character it cannot hold and the ANSEL file a
 * control character for the dash it lacks; beyond those the texts must agree.
 */
function foldText(value: unknown): unknown {
  return typeof value === 'string' ? value.replace(/[^\n\x20-\x7e]/g, '?') : value
}

function foldedRows(model: ImportModel) {
  return Object.fromEntries(
    IMPORT_TABLES.map((table) => [table, model.rows[table].map((row) => Object.fromEntries(Object.entries(row).map(([k, v]) => [k, foldText(v)])))]),
  )
}

/** Who a person is and whose child, by xref, independent of the order of the file and of ids. */
function personProfiles(model: ImportModel) {
  const xrefOf = new Map(model.rows.persons.map((p) => [p.id, p.gedcom_xref]))
  const profiles = new Map<unknown, string[]>()
  for (const person of model.rows.persons) profiles.set(person.gedcom_xref, [])
  for (const name of model.rows.names) profiles.get(xrefOf.get(name.person_id))!.push(`name ${name.given} /${name.surname}/`)
  for (const link of model.rows.parent_child) profiles.get(xrefOf.get(link.child_id))!.push(`parent ${xrefOf.get(link.parent_id)}`)
  return Object.fromEntries([...profiles].map(([xref, profile]) => [xref, profile.sort()]).sort())
}

describe.skipIf(!hasCorpora)('one tree in five encodings', { timeout: 60_000 }, () => {
  const sameLayout = ['willis-ansel.ged', 'willis-ascii.ged', 'willis-unicode-bigendian.ged', 'willis-unicode-littleendian.ged']

  it('gives the same rows from ANSEL, ASCII and UTF-16 without byte-order mark', () => {
    const encodings = sameLayout.map((name) => decodeGedcomBytes(corpusFile(`gedcom55/${name}`)).encoding)
    expect(encodings).toEqual(['ANSEL', 'UTF-8', 'UTF-16BE', 'UTF-16LE'])
    const [first, ...others] = sameLayout.map((name) => mapBytes(corpusFile(`gedcom55/${name}`)))
    expect(first.stats.persons).toBe(761)
    expect(first.stats.families).toBe(293)
    for (const other of others) expect(foldedRows(other)).toEqual(foldedRows(first))
    const unicode = others[2]
    expect(JSON.stringify(unicode.rows)).toContain('Brøderbund')
    expect(JSON.stringify(first.rows)).toContain('Brøderbund')
  })

  // The UTF-8 file is another export of the tree: records in another order and
  // some data written differently (places on the BIRT line, sexes left
  // unknown), so its persons, names and parents are compared, not every row.
  it('gives the same persons, names and parents from the UTF-8 file', () => {
    const ansel = mapBytes(corpusFile('gedcom55/willis-ansel.ged'))
    const utf8 = mapBytes(corpusFile('gedcom55/willis.ged'))
    for (const table of ['persons', 'names', 'relationships', 'parent_child'] as const) {
      expect(utf8.rows[table].length, table).toBe(ansel.rows[table].length)
    }
    expect(personProfiles(utf8)).toEqual(personProfiles(ansel))
  })
})

describe.skipIf(!hasCorpora)('line ends', () => {
  const shape = (node: GedcomNode): unknown => [node.level, node.xref, node.tag, node.value, node.lines, node.children.map(shape)]
  const treeOf = (text: string) => parseGedcomLines(text).records.map(shape)
  const textOf = (name: string) => decodeGedcomBytes(corpusFile(`gedcom55/${name}`)).text

  it.each([
    ['TGC55C.ged', 'TGC55CLF.ged'],
    ['utf8_cr_nobom.ged', 'utf8_lf_nobom.ged'],
    ['utf8_crlf_nobom.ged', 'utf8_lf_nobom.ged'],
    ['utf8_crlf_bom.ged', 'utf8_lf_nobom.ged'],
  ])('%s and %s give the same node tree', (one, other) => {
    expect(treeOf(textOf(one))).toEqual(treeOf(textOf(other)))
  })

  // The two 5.5.1 torture files differ in a few lines besides their line ends,
  // so each is written again with CR, LF and CR LF.
  it.each(['TGC55C.ged', 'TGC551.ged', 'TGC551LF.ged', 'allged.ged', 'unicode-littleendian-cronly.ged'])(
    '%s gives the same node tree with every kind of line end',
    (name) => {
      const lines = textOf(name).split(/\r\n|\n|\r/)
      const [first, ...others] = ['\r', '\n', '\r\n'].map((end) => treeOf(lines.join(end)))
      expect(first.length).toBeGreaterThan(3)
      for (const other of others) expect(other).toEqual(first)
    },
  )
})

describe('ANSEL and UTF-8', () => {
  it('give the same rows for the same text', () => {
    const lines = (charset: string, name: string, place: string) =>
      ['0 HEAD', `1 CHAR ${charset}`, '0 @I1@ INDI', `1 NAME ${name}`, '1 BIRT', `2 PLAC ${place}`, '0 TRLR'].join('\r\n')
    const ascii = (text: string) => [...text].map((char) => char.charCodeAt(0))
    // é is acute (E2) before e, ü diaeresis (E8) before u, Æ is A5 and ø B2.
    const ansel = new Uint8Array([
      ...ascii(lines('ANSEL', 'Ren\u0001 /M\u0002ller/', '\u0003r\u0004sk\u0004bing')),
    ].flatMap((byte) => ({ 1: [0xe2, 0x65], 2: [0xe8, 0x75], 3: [0xa5], 4: [0xb2] })[byte] ?? [byte]))
    const utf8 = new TextEncoder().encode(lines('UTF-8', 'René /Müller/', 'Ærøskøbing'))
    const fromAnsel = mapBytes(ansel)
    expect(decodeGedcomBytes(ansel).encoding).toBe('ANSEL')
    expect(fromAnsel.rows).toEqual(mapBytes(utf8).rows)
    expect(fromAnsel.rows.names[0]).toMatchObject({ given: 'René', surname: 'Müller' })
    expect(fromAnsel.rows.places[0].name).toBe('Ærøskøbing')
  })
})

describe('many persons', { timeout: 60_000 }, () => {
  it('maps exactly the persons and families the generator wrote', () => {
    const persons = 2_001
    const model = mapBytes(new TextEncoder().encode(manyPersonsGedcom(persons)))
    const expected = manyPersonsCounts(persons)
    expect(model.stats.persons).toBe(expected.persons)
    expect(model.stats.families).toBe(expected.families)
    expect(model.warnings).toEqual([])
    expect(model.accounting.mapped).toBe(model.accounting.total)
    // Every person but the first two is the child of a couple.
    expect(model.rows.parent_child).toHaveLength(2 * (persons - 2))
  })
})
