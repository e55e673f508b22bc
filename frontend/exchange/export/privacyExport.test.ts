// What an export under privacy lets out of a living person, read in the whole file:
// her birth cites a source named after her, with its repository, note and scan, and her
// marriage has a date, a place, a witness, a note, a certificate, a photo and a stored
// line. Only the export without privacy may name her beyond her names, her birth year or
// her birth place, or tell when and where she married; the family links stay the same
// seen from both sides, and Gramps reads the files as they are.
import { spawnSync } from 'node:child_process'
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, describe, expect, it } from 'vitest'
import type { SqlValue } from '@/tree/sql'
import { encodeGedcomText, PRIVACY_NOTE, writeGedcom, type ExportResult } from './exportGedcom'
import { exportTablesOf, type ExportTable, type ExportTables } from './exportTables'
import { structureTablesPresent, validateGedcom7 } from './testing/gedcom7Validator'

const NOW = new Date('2026-03-04T05:06:07Z')
const STAMP = '2020-01-01T00:00:00Z'

const person = (id: string, sex: string, living: number | null) => ({ id, sex, privacy: 'auto', living, created_at: STAMP, updated_at: STAMP })
const name = (personId: string, given: string, surname: string) => ({ id: `n-${personId}`, person_id: personId, type: 'birth', is_primary: 1, given, surname })
const family = (id: string, one: string, two: string) => ({ id, type: 'marriage', person1_id: one, person2_id: two, created_at: STAMP, updated_at: STAMP })
const child = (id: string, childId: string, parentId: string, relationshipId: string) => ({ id, child_id: childId, parent_id: parentId, relationship_id: relationshipId, certainty: 3 })

type Husband = 'dead' | 'living'

/**
 * Her parents are dead and married in Franeker; she and her son are protected by the
 * living test; her husband is dead, and so public, or living too.
 */
function familyTree(husband: Husband): ExportTables {
  const rows: Partial<Record<ExportTable, Record<string, SqlValue>[]>> = {
    persons: [
      person('vader', 'M', 0), person('moeder', 'F', 0), person('wietske', 'F', null), person('douwe', 'M', husband === 'dead' ? 0 : 1), person('sietse', 'M', 1),
    ],
    names: [name('vader', 'Sjoerd', 'de Jong'), name('moeder', 'Grietje', 'Bakker'), name('wietske', 'Wietske', 'Zijlstra'), name('douwe', 'Douwe', 'Post'), name('sietse', 'Sietse', 'Post')],
    places: [
      { id: 'dokkum', name: 'Dokkum', type: 'city', parent_id: 'fryslan' },
      { id: 'fryslan', name: 'Fryslân', type: 'province' },
      { id: 'harlingen', name: 'Harlingen', type: 'city', parent_id: 'fryslan' },
      { id: 'franeker', name: 'Franeker', type: 'city', parent_id: 'fryslan' },
    ],
    facts: [
      { id: 'geboren', owner_type: 'person', owner_id: 'wietske', type: 'BIRT', date_kind: 'exact', date1: '1994-05-12', place_id: 'dokkum', sort_order: 0 },
      { id: 'overleden', owner_type: 'person', owner_id: 'vader', type: 'DEAT', date_kind: 'exact', date1: '1961-02-03', sort_order: 0 },
      { id: 'getrouwd', owner_type: 'relationship', owner_id: 'huwelijk', type: 'MARR', date_kind: 'exact', date1: '2018-06-09', place_id: 'harlingen', sort_order: 0 },
      { id: 'ondertrouw', owner_type: 'relationship', owner_id: 'huwelijk', type: 'MARB', date_kind: 'exact', date1: '2018-05-01', sort_order: 1 },
      { id: 'oudersgetrouwd', owner_type: 'relationship', owner_id: 'ouders', type: 'MARR', date_kind: 'exact', date1: '1958-04-01', place_id: 'franeker', sort_order: 0 },
    ],
    fact_participants: [{ id: 'getuige', fact_id: 'getrouwd', person_id: 'vader', role: 'witness', sort_order: 0 }],
    relationships: [family('ouders', 'vader', 'moeder'), family('huwelijk', 'douwe', 'wietske')],
    parent_child: [
      child('pc1', 'wietske', 'vader', 'ouders'),
      child('pc2', 'wietske', 'moeder', 'ouders'),
      child('pc3', 'sietse', 'douwe', 'huwelijk'),
      child('pc4', 'sietse', 'wietske', 'huwelijk'),
    ],
    sources: [
      {
        id: 'akte', title: 'Geboorteakte Wietske Zijlstra, Dokkum 1994', author: 'Burgerlijke stand Dokkum', note: 'Geboren op 12 mei 1994 te Dokkum',
        repository: 'Streekarchief Dokkum', archive_ref: 'BS 1994/231', created_at: STAMP, updated_at: STAMP,
      },
      { id: 'doopboek', title: 'Doopboek Leeuwarden', repository: 'Tresoar', created_at: STAMP, updated_at: STAMP },
      { id: 'adresboek', title: 'Adresboek Leeuwarden', created_at: STAMP, updated_at: STAMP },
      { id: 'trouwakte', title: 'Huwelijksakte Post en Zijlstra, Harlingen 2018', created_at: STAMP, updated_at: STAMP },
    ],
    citations: [
      { id: 'c1', source_id: 'akte', target_type: 'fact', target_id: 'geboren', page: 'Akte 231 van 1994', date_kind: 'exact', date1: '1994-05-13', text: 'Wietske, dochter van Sjoerd' },
      { id: 'c2', source_id: 'doopboek', target_type: 'fact', target_id: 'overleden', page: 'folio 12' },
      { id: 'c3', source_id: 'trouwakte', target_type: 'fact', target_id: 'getrouwd', page: 'Akte 12' },
    ],
    notes: [
      { id: 'bronnoot', target_type: 'source', target_id: 'akte', field: null, text: 'Afschrift voor Wietske, aangevraagd in 1994' },
      { id: 'trouwnoot', target_type: 'relationship', target_id: 'huwelijk', field: null, text: 'Getrouwd in de Grote Kerk' },
      { id: 'ondertrouwnoot', target_type: 'fact', target_id: 'ondertrouw', field: null, text: 'Aangetekend in het stadhuis' },
    ],
    media: [
      { id: 'scan', file_name: 'akte-wietske-1994.jpg', original_name: 'Wietske 1994 Dokkum.jpg', mime: 'image/jpeg', title: 'Akte Wietske', publish: 1 },
      { id: 'trouwfoto', file_name: 'trouwfoto.jpg', mime: 'image/jpeg', publish: 1 },
    ],
    media_links: [
      { id: 'ml', media_id: 'scan', target_type: 'source', target_id: 'akte' },
      { id: 'ml2', media_id: 'trouwfoto', target_type: 'relationship', target_id: 'huwelijk' },
    ],
    extensions: [{ id: 'e1', target_type: 'relationship', target_id: 'huwelijk', tag: 'REFN', raw_lines: '0 REFN Raadzaal' }],
  }
  return exportTablesOf(rows, null)
}

const PRIVACIES = ['none', 'name-only', 'omit'] as const
const VERSIONS = ['5.5.1', '7.0'] as const
const EXPORTS = PRIVACIES.flatMap((privacy) => VERSIONS.map((version) => ({ privacy, version })))
const HUSBANDS: readonly Husband[] = ['dead', 'living']
const EXPORTS_BY_HUSBAND = HUSBANDS.flatMap((husband) => EXPORTS.map((each) => ({ husband, ...each })))

function exported(privacy: string, version: string, husband: Husband = 'dead'): ExportResult {
  return writeGedcom(familyTree(husband), { version, privacy, now: NOW })
}

/** Each record's first line with the lines under it. */
function records(text: string): string[][] {
  const all: string[][] = []
  for (const line of text.split('\r\n')) {
    if (line.startsWith('0 ')) all.push([line])
    else all.at(-1)?.push(line)
  }
  return all
}

const LINKS: Record<string, [side: 'family' | 'person', kind: 'partner' | 'child']> = {
  HUSB: ['family', 'partner'], WIFE: ['family', 'partner'], CHIL: ['family', 'child'], FAMS: ['person', 'partner'], FAMC: ['person', 'child'],
}

/** The family links as each side states them: "person family kind". */
function familyLinks(text: string): Record<'family' | 'person', string[]> {
  const seen = { family: [] as string[], person: [] as string[] }
  for (const [head, ...lines] of records(text)) {
    const own = /^0 (@[^@]+@) (INDI|FAM)$/.exec(head)
    if (!own) continue
    for (const line of lines) {
      const link = /^1 (HUSB|WIFE|CHIL|FAMS|FAMC) (@[^@]+@)$/.exec(line)
      if (!link) continue
      const [side, kind] = LINKS[link[1]]
      seen[side].push(side === 'family' ? `${link[2]} ${own[1]} ${kind}` : `${own[1]} ${link[2]} ${kind}`)
    }
  }
  return { family: seen.family.sort(), person: seen.person.sort() }
}

/** Pointers of the file that name no record of it. */
function danglingPointers(text: string): string[] {
  const records = new Set(text.match(/(?<=^0 )@[^@]+@/gm))
  return (text.match(/(?<=^[1-9]\d* \S+ )@[^@\s]+@$/gm) ?? []).filter((pointer) => pointer !== '@VOID@' && !records.has(pointer))
}

/** What only she, her birth and its source hold, her name included. */
const HERS = /wietske|zijlstra|1994|dokkum/i
/** What only her marriage and what is told of it hold. */
const HER_MARRIAGE = /2018|harlingen|grote kerk|stadhuis|raadzaal|trouwfoto|akte 12/i

describe('an export under privacy', () => {
  it.each(EXPORTS)('names her, her birth year and her birth place only without privacy ($privacy, $version)', ({ privacy, version }) => {
    const result = exported(privacy, version)
    const telling = result.text.split('\r\n').filter((line) => HERS.test(line))
    if (privacy === 'none') {
      for (const word of ['Wietske', 'Zijlstra', '1994', 'Dokkum']) expect(result.text).toContain(word)
      expect(telling).toEqual(expect.arrayContaining(['2 PLAC Dokkum, Fryslân', '1 TITL Geboorteakte Wietske Zijlstra, Dokkum 1994', '1 NAME Streekarchief Dokkum']))
    } else expect(telling).toEqual(privacy === 'name-only' ? ['1 NAME Wietske /Zijlstra/', '2 GIVN Wietske', '2 SURN Zijlstra'] : [])
    expect(result.mediaFiles.map((media) => media.fileName)).toEqual(privacy === 'none' ? ['trouwfoto.jpg', 'akte-wietske-1994.jpg'] : [])
    // The sources of the others stay, the one nothing cites too.
    for (const kept of ['1 TITL Doopboek Leeuwarden', '1 NAME Tresoar', '1 TITL Adresboek Leeuwarden']) expect(result.text).toContain(kept)
  })

  it.each(EXPORTS_BY_HUSBAND)('tells of her marriage only without privacy, her parents\' in every mode ($privacy, $version, husband $husband)', ({ privacy, version, husband }) => {
    const { text } = exported(privacy, version, husband)
    const telling = text.split('\r\n').filter((line) => HER_MARRIAGE.test(line))
    if (privacy === 'none') {
      expect(telling).toEqual(
        expect.arrayContaining(['2 DATE 9 JUN 2018', '2 PLAC Harlingen, Fryslân', '1 NOTE Getrouwd in de Grote Kerk', '1 TITL Huwelijksakte Post en Zijlstra, Harlingen 2018', '1 REFN Raadzaal']),
      )
    } else expect(telling).toEqual([])
    // Her father witnessed it: his record tells of it only where the marriage is written.
    expect(text.includes('\r\n1 _ASSO @')).toBe(privacy === 'none')
    expect(text).toContain('2 PLAC Franeker, Fryslân')
    // The family keeps its partners and children that are written, with the privacy note and its change date.
    const withheld = records(text).filter(([head, ...lines]) => head.endsWith(' FAM') && lines.includes(`1 NOTE ${PRIVACY_NOTE}`))
    const shape = privacy === 'none' || (privacy === 'omit' && husband === 'living') ? [] : privacy === 'omit' ? [['HUSB', 'NOTE', 'CHAN']] : [['HUSB', 'WIFE', 'CHIL', 'NOTE', 'CHAN']]
    expect(withheld.map((lines) => lines.filter((line) => line.startsWith('1 ')).map((line) => line.split(' ')[1]))).toEqual(shape)
  })

  it.each(EXPORTS)('withholds her marriage also when only her husband is chosen ($privacy, $version)', ({ privacy, version }) => {
    const { text } = writeGedcom(familyTree('dead'), { version, privacy, personIds: ['douwe'], now: NOW })
    expect(HER_MARRIAGE.test(text)).toBe(privacy === 'none')
    expect(text.includes(`1 NOTE ${PRIVACY_NOTE}`)).toBe(privacy !== 'none')
  })

  it.each(EXPORTS_BY_HUSBAND)('states every family link from both sides and points at records of the file only ($privacy, $version, husband $husband)', ({ privacy, version, husband }) => {
    const { text } = exported(privacy, version, husband)
    const links = familyLinks(text)
    expect(links.person).toEqual(links.family)
    expect(danglingPointers(text)).toEqual([])
    if (privacy === 'name-only') {
      const wietske = records(text).find((lines) => lines.includes('1 NAME Wietske /Zijlstra/'))!
      expect(wietske.filter((line) => /^1 FAM[SC] /.test(line))).toHaveLength(2)
    }
  })

  it.skipIf(!structureTablesPresent()).each(PRIVACIES.flatMap((privacy) => HUSBANDS.map((husband) => ({ privacy, husband }))))(
    'is valid 7.0 ($privacy, husband $husband)',
    ({ privacy, husband }) => {
      expect(validateGedcom7(exported(privacy, '7.0', husband).text)).toEqual([])
    },
  )
})

/**
 * Sources by what names them: "oud" is exported whatever the privacy, "jong" is
 * protected, "ander" stands outside a scope of "oud" and "jong".
 */
function sourcesTree(): ExportTables {
  const source = (xref: string, title: string) => ({ id: xref, gedcom_xref: xref, title, created_at: STAMP, updated_at: STAMP })
  const citation = (id: string, sourceId: string, type: string, target: string) => ({ id, source_id: sourceId, target_type: type, target_id: target })
  const stored = (id: string, type: string, target: string, tag: string, lines: string) => ({ id, target_type: type, target_id: target, tag, raw_lines: lines })
  return exportTablesOf(
    {
      persons: [person('oud', 'M', 0), person('jong', 'F', 1), person('ander', 'M', 0)],
      names: [name('oud', 'Sjoerd', 'de Jong'), name('jong', 'Wietske', 'Zijlstra'), name('ander', 'Douwe', 'Post')],
      facts: [{ id: 'geboren', owner_type: 'person', owner_id: 'jong', type: 'BIRT', date_kind: 'exact', date1: '1994-05-12' }],
      sources: [
        source('S1', 'Beiden'), source('S2', 'Haar geboorte'), source('S3', 'Haar naam'), source('S4', 'Niemand'), source('S5', 'Regel van oud'),
        source('S6', 'Record van de boom'), source('S7', 'Regel van een bron die blijft'), source('S8', 'Regel van een bron die weggaat'), source('S9', 'Buiten de keus'),
        source('S10', 'Regel van een scan'),
      ],
      citations: [
        citation('c1', 'S1', 'person', 'jong'), citation('c2', 'S1', 'person', 'oud'), citation('c3', 'S2', 'fact', 'geboren'), citation('c4', 'S3', 'name', 'n-jong'),
        ...['S5', 'S6', 'S7', 'S8', 'S10'].map((xref) => citation(`c-${xref}`, xref, 'person', 'jong')), citation('c9', 'S9', 'person', 'ander'),
      ],
      extensions: [
        stored('e1', 'person', 'oud', '_BRON', '0 _BRON @S5@'), stored('e2', 'tree', '', 'NOTE', '0 @N1@ NOTE Zie de bron\n1 SOUR @S6@'),
        stored('e3', 'source', 'S4', '_ZIE', '0 _ZIE @S7@'), stored('e4', 'source', 'S2', '_ZIE', '0 _ZIE @S8@'),
        stored('e5', 'media', 'scan', '_BRON', '0 _BRON @S10@'),
      ],
      media: [{ id: 'scan', file_name: 'portret.jpg', mime: 'image/jpeg', publish: 1 }],
      media_links: [{ id: 'ml', media_id: 'scan', target_type: 'person', target_id: 'oud' }],
    },
    null,
  )
}

describe('the sources an export under privacy writes', () => {
  it.each([
    ['omit', ['Beiden', 'Niemand', 'Regel van oud', 'Record van de boom', 'Regel van een bron die blijft', 'Buiten de keus', 'Regel van een scan']],
    ['name-only', ['Beiden', 'Haar naam', 'Niemand', 'Regel van oud', 'Record van de boom', 'Regel van een bron die blijft', 'Buiten de keus', 'Regel van een scan']],
  ])('are those a written row cites, nothing cites, or written stored lines point at (%s)', (privacy, titles) => {
    for (const version of VERSIONS) {
      const { text } = writeGedcom(sourcesTree(), { version, privacy, now: NOW })
      expect(text.match(/(?<=^1 TITL ).*$/gm), version).toEqual(titles)
      expect(danglingPointers(text), version).toEqual([])
    }
  })

  it('leave out a source that only persons outside the scope cite, and keep every source without privacy', () => {
    const titles = (privacy: string) => writeGedcom(sourcesTree(), { version: '5.5.1', privacy, personIds: ['oud', 'jong'], now: NOW }).text.match(/(?<=^1 TITL ).*$/gm)
    expect(titles('omit')).not.toContain('Buiten de keus')
    expect(titles('none')).toHaveLength(10)
  })
})

const work = mkdtempSync(join(tmpdir(), 'verdalin-privacy-'))
afterAll(() => rmSync(work, { recursive: true, force: true }))

/** The problems Gramps reports when it imports the file into a new family tree of its own, each with the line it is about. */
function grampsProblems(file: string, tree: string): string[] {
  const run = spawnSync('gramps', ['-y', '-C', tree, '-i', file], {
    // Gramps keeps its trees under HOME; a folder of the test's own leaves the user's alone.
    env: { ...process.env, HOME: work, LANG: 'C.UTF-8' },
    encoding: 'utf8',
    timeout: 120_000,
  })
  expect(run.status).toBe(0)
  const report = /GEDCOM import report: \d+ errors detected([^]*?)Cleaning up\./.exec(run.stderr)?.[1] ?? ''
  // Each problem stands on a line of its own, padded, before the line of the file it is about.
  return report
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '')
    .map((line) => {
      const found = /^(.*?)\s+Line\s+\d+:\s?(.*)$/.exec(line)
      return found ? `${found[1]}: ${found[2]}` : line
    })
}

describe('Gramps reading an export under privacy', () => {
  it.each(EXPORTS_BY_HUSBAND)('repairs nothing ($privacy, $version, husband $husband)', { timeout: 150_000 }, ({ privacy, version, husband }) => {
    const folder = join(work, `${privacy}-${version}-${husband}`)
    const result = exported(privacy, version, husband)
    // The media files lie beside the file, as the export dialog copies them.
    mkdirSync(join(folder, 'media'), { recursive: true })
    for (const media of result.mediaFiles) writeFileSync(join(folder, media.path), 'jpeg')
    writeFileSync(join(folder, 'boom.ged'), encodeGedcomText(result.text, version))
    // Gramps knows no 7.0 and says so, yet reads the file on; it takes the witness's link to the
    // family in, but not the relation under it.
    expect(grampsProblems(join(folder, 'boom.ged'), `${privacy}-${version}-${husband}`)).toEqual([
      ...(version === '7.0' ? ['GEDCOM version not supported: 2 VERS 7.0'] : []),
      ...(privacy === 'none' ? ['Line ignored as not understood: 2 RELA civil'] : []),
    ])
  })
})
