import { describe, expect, it } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { mapGedcomToRows, type ImportModel, type ImportRow } from '../import'
import { corpusFiles } from '../testing/corpora'
import { encodeGedcomText, writeGedcom } from './exportGedcom'
import { tablesOfModel } from './testing/modelTables'

const NOW = new Date('2026-03-04T05:06:07Z')

function importText(value: string): ImportModel {
  return mapGedcomToRows(parseGedcomLines(value), { now: NOW.toISOString() })
}

function importBytes(bytes: Uint8Array): ImportModel {
  return importText(decodeGedcomBytes(bytes).text)
}

function exported(model: ImportModel, version = '5.5.1'): string {
  return writeGedcom(tablesOfModel(model), { version, now: NOW }).text
}

const VERDALIN_SUBMITTER = 'tree|0 @SUBM@ SUBM\n1 NAME Verdalin'

/**
 * Extension lines that come back as they were. Lines kept on notes, repositories and
 * media records, and stored NOTE, SOUR and OBJE lines, are read as data the second time (or, for
 * repositories, have no record identity of their own in the tree).
 */
function keptExtension(row: ImportRow): boolean {
  return !['note', 'repository', 'media'].includes(String(row.target_type)) && !['NOTE', 'SOUR', 'OBJE'].includes(String(row.tag))
}

/** Everything of a model that must survive a round trip, independent of the ids drawn on each import. */
function digest(model: ImportModel) {
  const { rows } = model
  const xrefOf = new Map<unknown, string>()
  for (const person of rows.persons) xrefOf.set(person.id, `I:${person.gedcom_xref}`)
  for (const family of rows.relationships) xrefOf.set(family.id, `F:${family.gedcom_xref}`)
  for (const source of rows.sources) xrefOf.set(source.id, `S:${source.gedcom_xref}`)
  const owner = (type: unknown, id: unknown) => xrefOf.get(id) ?? String(type)
  const pick = (row: ImportRow, columns: string[]) => columns.map((column) => row[column] ?? '').join('|')
  const sorted = (items: string[]) => items.sort()
  return {
    persons: sorted(rows.persons.map((person) => `${person.gedcom_xref}|${person.sex}`)),
    // A person without names is written with an empty name, which reads back as one.
    names: sorted(rows.names.filter((name) => ['given', 'prefix', 'surname', 'suffix'].some((column) => name[column])).map((name) => `${owner('', name.person_id)}|${pick(name, ['type', 'given', 'prefix', 'surname', 'suffix', 'nickname', 'title', 'patronymic'])}`)),
    families: sorted(
      rows.relationships.map((family) => `${family.gedcom_xref}|${family.type}|${owner('', family.person1_id)}|${owner('', family.person2_id)}`),
    ),
    children: sorted(rows.parent_child.map((link) => `${owner('', link.relationship_id)}|${owner('', link.child_id)}|${owner('', link.parent_id)}`)),
    facts: sorted(
      rows.facts.map(
        (fact) =>
          // A family's marriage carries the relationship's type word in its TYPE line instead of a custom type.
          `${owner(fact.owner_type, fact.owner_id)}|${fact.owner_type === 'relationship' && fact.type === 'MARR' ? '' : fact.custom_type}|${pick(fact, ['type', 'date_kind', 'date1', 'date2', 'date_text', 'description', 'cause', 'age_text', 'time'])}`,
      ),
    ),
    extensions: sorted(
      rows.extensions
        .filter(keptExtension)
        .map((row) => `${row.target_type}|${row.raw_lines}`)
        .filter((line) => line !== VERDALIN_SUBMITTER),
    ),
  }
}

/** The persons, names, families, children and facts of two imports are the same; their digests. */
function expectSameRecords(first: ImportModel, second: ImportModel) {
  const [before, after] = [digest(first), digest(second)]
  for (const kind of ['persons', 'names', 'families', 'children', 'facts'] as const) expect(after[kind], kind).toEqual(before[kind])
  return [before, after]
}

const files = corpusFiles()
const gedcom55 = files.filter((file) => file.name.startsWith('gedcom55/'))

describe.skipIf(files.length === 0)('a GEDCOM export read back', { timeout: 120_000 }, () => {
  it.each(gedcom55.map((file) => [file.name, file.bytes] as const))('%s keeps its persons, families, facts and extension lines', (_name, bytes) => {
    const first = importBytes(bytes)
    const second = importBytes(encodeGedcomText(exported(first), '5.5.1'))
    const [before, after] = expectSameRecords(first, second)
    expect(after.extensions).toEqual(before.extensions)
    // From the second export on nothing drifts.
    const again = exported(second)
    expect(exported(importText(again))).toBe(again)
  })

  // 7.0 has no place for some stored 5.5.1 lines, which come back as extensions of their own tags.
  it.each(files.map((file) => [file.name, file.bytes] as const))('%s keeps its persons, names, families and facts through 7.0', (_name, bytes) => {
    const first = importBytes(bytes)
    expectSameRecords(first, importBytes(encodeGedcomText(exported(first, '7.0'), '7.0')))
  })

  // 7.0 structures kept as extension lines read differently inside a 5.5.1 file; the records stay.
  it.each(files.map((file) => [file.name, file.bytes] as const))('%s keeps its persons and families in lines of at most 255', (_name, bytes) => {
    const first = importBytes(bytes)
    const text = exported(first)
    const second = importBytes(encodeGedcomText(text, '5.5.1'))
    expect(digest(second).persons).toEqual(digest(first).persons)
    expect(digest(second).families).toEqual(digest(first).families)
    expect(text.split('\r\n').filter((line) => line.length > 255)).toEqual([])
  })
})

describe('facts read back from an export', () => {
  const FILE = [
    '0 HEAD', '1 GEDC', '2 VERS 5.5.1',
    '0 @I1@ INDI', '1 NAME Jan /Dam/',
    '1 BIRT thuis', '2 DATE 1 MAR 1850', '2 AGE 0',
    '1 EVEN', '2 DATE 1870',
    '1 EVEN Gebeurtenis', '2 TYPE Keuring',
    '1 EVEN', '2 TYPE Gebeurtenis',
    '1 IDNO 123456789',
    '1 IDNO 42', '2 TYPE Stamboeknummer',
    '1 IDNO 6942', '2 TYPE IDNO',
    '1 RESI', '2 AGE 30',
    '1 CENS', '2 AGE 3 months',
    '1 DEAT', '2 AGE 80y 6m',
    '1 FAMS @F1@',
    '0 @F1@ FAM', '1 HUSB @I1@', '1 MARR in de kerk', '2 DATE 1875', '2 AGE 42',
    '0 TRLR', '',
  ].join('\n')
  const facts = (model: ImportModel) => model.rows.facts.map((fact) => [fact.type, fact.custom_type, fact.description, fact.age_text, fact.date1])

  it.each(['5.5.1', '7.0'])('in %s keep their description, their type or none, and their age as written', (version) => {
    const first = importText(FILE)
    const second = importBytes(encodeGedcomText(exported(first, version), version))
    expect(facts(second)).toEqual(facts(first))
    expect(facts(first)).toContainEqual(['EVEN', null, null, null, '1870'])
    expect(facts(first)).toContainEqual(['IDNO', null, '123456789', null, null])
    expect(facts(first)).toContainEqual(['IDNO', 'IDNO', '6942', null, null])
  })
})

describe('families read back from an export', () => {
  const FILE = [
    '0 HEAD', '1 GEDC', '2 VERS 5.5.1',
    '0 @I1@ INDI', '0 @I2@ INDI',
    '0 @F1@ FAM', '1 HUSB @I1@', '1 WIFE @I2@', '1 MARR', '2 DATE 1875',
    '0 @F2@ FAM', '1 HUSB @I1@', '1 ENGA', '2 DATE 1870',
    '0 @F3@ FAM', '1 WIFE @I2@', '1 MARR', '2 TYPE none', '2 DATE 1880',
    '0 @F4@ FAM', '1 WIFE @I2@', '1 MARR', '2 TYPE partners',
    '0 TRLR', '',
  ].join('\n')
  const types = (model: ImportModel) => model.rows.relationships.map((family) => `${family.gedcom_xref}|${family.type}`)

  it.each(['5.5.1', '7.0'])('in %s keep their type, and a family without a marriage gets none', (version) => {
    const first = importText(FILE)
    const text = exported(first, version)
    expect(types(importBytes(encodeGedcomText(text, version)))).toEqual(types(first))
    expect(types(first)).toEqual(['F1|marriage', 'F2|relationship', 'F3|relationship', 'F4|registered_partnership'])
    const f2 = text.split('\r\n0 ').find((record) => record.startsWith('@F2@ FAM'))!
    expect(f2).not.toMatch(/MARR/)
  })
})
