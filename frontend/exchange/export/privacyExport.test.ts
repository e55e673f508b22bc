// A living person's family exported in each privacy mode: the family links stay the
// same seen from both sides, and Gramps reads the files as they are.
import { spawnSync } from 'node:child_process'
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, describe, expect, it } from 'vitest'
import type { SqlValue } from '@/tree/sql'
import { encodeGedcomText, writeGedcom, type ExportResult } from './exportGedcom'
import { exportTablesOf, type ExportTable, type ExportTables } from './exportTables'

const NOW = new Date('2026-03-04T05:06:07Z')
const STAMP = '2020-01-01T00:00:00Z'

const person = (id: string, sex: string, living: number | null) => ({ id, sex, privacy: 'auto', living, created_at: STAMP, updated_at: STAMP })
const name = (personId: string, given: string, surname: string) => ({ id: `n-${personId}`, person_id: personId, type: 'birth', is_primary: 1, given, surname })
const family = (id: string, one: string, two: string) => ({ id, type: 'marriage', person1_id: one, person2_id: two, created_at: STAMP, updated_at: STAMP })
const child = (id: string, childId: string, parentId: string, relationshipId: string) => ({ id, child_id: childId, parent_id: parentId, relationship_id: relationshipId, certainty: 3 })

/** Her parents and her husband are dead; she and her son are protected by the living test. */
function familyTree(): ExportTables {
  const rows: Partial<Record<ExportTable, Record<string, SqlValue>[]>> = {
    persons: [person('vader', 'M', 0), person('moeder', 'F', 0), person('wietske', 'F', null), person('douwe', 'M', 0), person('sietse', 'M', 1)],
    names: [name('vader', 'Sjoerd', 'de Jong'), name('moeder', 'Grietje', 'Bakker'), name('wietske', 'Wietske', 'Zijlstra'), name('douwe', 'Douwe', 'Post'), name('sietse', 'Sietse', 'Post')],
    places: [
      { id: 'dokkum', name: 'Dokkum', type: 'city', parent_id: 'fryslan' },
      { id: 'fryslan', name: 'Fryslân', type: 'province' },
    ],
    facts: [
      { id: 'geboren', owner_type: 'person', owner_id: 'wietske', type: 'BIRT', date_kind: 'exact', date1: '1994-05-12', place_id: 'dokkum', sort_order: 0 },
      { id: 'overleden', owner_type: 'person', owner_id: 'vader', type: 'DEAT', date_kind: 'exact', date1: '1961-02-03', sort_order: 0 },
    ],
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
    ],
    citations: [
      { id: 'c1', source_id: 'akte', target_type: 'fact', target_id: 'geboren', page: 'Akte 231 van 1994', date_kind: 'exact', date1: '1994-05-13', text: 'Wietske, dochter van Sjoerd' },
      { id: 'c2', source_id: 'doopboek', target_type: 'fact', target_id: 'overleden', page: 'folio 12' },
    ],
    notes: [{ id: 'bronnoot', target_type: 'source', target_id: 'akte', field: null, text: 'Afschrift voor Wietske, aangevraagd in 1994' }],
    media: [{ id: 'scan', file_name: 'akte-wietske-1994.jpg', original_name: 'Wietske 1994 Dokkum.jpg', mime: 'image/jpeg', title: 'Akte Wietske', publish: 1 }],
    media_links: [{ id: 'ml', media_id: 'scan', target_type: 'source', target_id: 'akte' }],
  }
  return exportTablesOf(rows, null)
}

const PRIVACIES = ['none', 'name-only', 'omit'] as const
const VERSIONS = ['5.5.1', '7.0'] as const
const EXPORTS = PRIVACIES.flatMap((privacy) => VERSIONS.map((version) => ({ privacy, version })))

function exported(privacy: string, version: string): ExportResult {
  return writeGedcom(familyTree(), { version, privacy, now: NOW })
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

describe('an export under privacy', () => {
  it.each(EXPORTS)('states every family link from both sides ($privacy, $version)', ({ privacy, version }) => {
    const { text } = exported(privacy, version)
    const links = familyLinks(text)
    expect(links.person).toEqual(links.family)
    if (privacy === 'name-only') {
      const wietske = records(text).find((lines) => lines.includes('1 NAME Wietske /Zijlstra/'))!
      expect(wietske.filter((line) => /^1 FAM[SC] /.test(line))).toHaveLength(2)
    }
  })
})

const work = mkdtempSync(join(tmpdir(), 'verdalin-privacy-'))
afterAll(() => rmSync(work, { recursive: true, force: true }))

/** The problems Gramps reports when it imports the file into a new family tree of its own. */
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
  return report.split('\n').map((line) => line.split(/\s+Line\s+\d+:/)[0].trim()).filter((problem) => problem !== '')
}

describe('Gramps reading an export under privacy', () => {
  it.each(EXPORTS)('repairs nothing ($privacy, $version)', { timeout: 150_000 }, ({ privacy, version }) => {
    const folder = join(work, `${privacy}-${version}`)
    const result = exported(privacy, version)
    // The media files lie beside the file, as the export dialog copies them.
    mkdirSync(join(folder, 'media'), { recursive: true })
    for (const media of result.mediaFiles) writeFileSync(join(folder, media.path), 'jpeg')
    writeFileSync(join(folder, 'boom.ged'), encodeGedcomText(result.text, version))
    // Gramps knows no 7.0 and says so, yet reads the file on.
    expect(grampsProblems(join(folder, 'boom.ged'), `${privacy}-${version}`)).toEqual(version === '7.0' ? ['GEDCOM version not supported'] : [])
  })
})
