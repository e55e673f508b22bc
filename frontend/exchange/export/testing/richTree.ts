// A small tree that holds every kind of data the export writes: every fact type,
// names of several types, sources with repositories, citations, media, notes,
// participants in every role, religions, web links, places with coordinates and
// stored extension lines, including records an import could not map.

import { FACT_TYPES } from '@/records/facts/factTypes'
import { PARTICIPANT_ROLES } from '@/records/facts/participantRoles'
import type { SqlValue } from '@/tree/sql'
import { EXPORT_TABLES, exportTablesOf, type ExportTable, type ExportTables } from '../exportTables'

type Rows = Record<ExportTable, Record<string, SqlValue>[]>

const STAMP = '2020-05-06T07:08:09.000Z'

export function richTree(): ExportTables {
  return exportTablesOf(richTreeRows(), 'anna')
}

/** The rich tree's rows as objects, for tests that add to them. */
export function richTreeRows(): Rows {
  const t = Object.fromEntries(EXPORT_TABLES.map((table) => [table, []])) as unknown as Rows
  let counter = 0
  const id = (prefix: string) => `${prefix}${++counter}`

  const person = (personId: string, sex: string, extra: Record<string, SqlValue> = {}) =>
    t.persons.push({ id: personId, sex, living: 0, privacy: 'auto', gedcom_xref: null, created_at: STAMP, updated_at: STAMP, ...extra })
  const name = (personId: string, given: string, surname: string, extra: Record<string, SqlValue> = {}) => {
    const nameId = id('n')
    t.names.push({ id: nameId, person_id: personId, type: 'birth', is_primary: 1, given, surname, ...extra })
    return nameId
  }
  person('anna', 'F')
  name('anna', 'Anna Maria', 'Dam', { prefix: 'van', title: 'jkvr.', nickname: 'Ans', suffix: 'sr.', patronymic: 'Jansdr' })
  name('anna', 'Anna', 'Post', { type: 'married', is_primary: 0 })
  name('anna', 'Zuster Maria', '', { type: 'religious', is_primary: 0 })
  person('jan', 'M', { gedcom_xref: 'I7' })
  name('jan', 'Jan', 'Post')
  person('kees', 'M')
  name('kees', 'Kees', 'Post')
  person('nameless', '')
  // Living: under privacy "name-only" only the name goes out.
  person('levend', 'X', { living: 1 })
  name('levend', 'Lotte', 'Post')

  t.places.push({ id: 'nl', name: 'Nederland', parent_id: null, type: 'country', latitude: null, longitude: null })
  t.places.push({ id: 'fr', name: 'Friesland', parent_id: 'nl', type: 'province', latitude: null, longitude: null })
  t.places.push({ id: 'ljouwert', name: 'Leeuwarden', parent_id: 'fr', type: 'city', latitude: 53.2, longitude: 5.8 })
  t.places.push({ id: 'sydney', name: 'Sydney', parent_id: null, type: 'city', latitude: -33.9, longitude: 151.2 })

  t.religions.push({ id: 'rk', name: 'Rooms-katholiek' })
  t.person_religions.push({ id: 'pr1', person_id: 'anna', religion_id: 'rk', from_year: 1850, to_year: 1900 })
  t.person_religions.push({ id: 'pr2', person_id: 'jan', religion_id: 'rk', from_year: null, to_year: 1880 })

  t.sources.push({ id: 'src1', title: 'Doopboek Leeuwarden', author: 'Parochie', publisher: 'Archief', abbreviation: 'DTB', repository: 'Tresoar', archive_ref: 'inv. 12', url: 'https://example.org/dtb', note: 'Transcriptie', gedcom_xref: 'S1' })
  t.sources.push({ id: 'src2', title: 'Bevolkingsregister', repository: 'Tresoar', gedcom_xref: null })
  t.sources.push({ id: 'src3', title: '', gedcom_xref: null })

  t.media.push({ id: 'foto', file_name: '0190a1b2-foto.jpg', original_name: 'trouwfoto.jpg', mime: 'image/jpeg', title: 'Trouwfoto', publish: 1 })
  t.media.push({ id: 'akte', file_name: '0190a1b3-akte.pdf', original_name: 'akte.pdf', mime: 'application/pdf', title: null, publish: 1 })
  t.media.push({ id: 'geluid', file_name: '0190a1b4-lied.mp3', original_name: 'lied.mp3', mime: null, title: null, publish: 1 })
  t.media.push({ id: 'verborgen', file_name: '0190a1b5-x.png', original_name: 'x.png', mime: 'image/png', title: null, publish: 0 })

  t.relationships.push({ id: 'huwelijk', type: 'marriage', person1_id: 'jan', person2_id: 'anna', certainty: 2, sort_order: 0, gedcom_xref: null, created_at: STAMP, updated_at: STAMP })
  t.relationships.push({ id: 'samen', type: 'cohabitation', person1_id: 'jan', person2_id: null, certainty: 3, sort_order: 1, gedcom_xref: null, created_at: STAMP, updated_at: STAMP })
  t.parent_child.push({ id: 'pc1', child_id: 'kees', parent_id: 'jan', relationship_id: 'huwelijk', certainty: 1 })
  t.parent_child.push({ id: 'pc2', child_id: 'kees', parent_id: 'anna', relationship_id: 'huwelijk', certainty: 3 })
  t.parent_child.push({ id: 'pc3', child_id: 'levend', parent_id: 'jan', relationship_id: 'huwelijk', certainty: 3 })

  const fact = (ownerType: string, ownerId: string, type: string, extra: Record<string, SqlValue> = {}) => {
    const factId = id('f')
    t.facts.push({ id: factId, owner_type: ownerType, owner_id: ownerId, type, date_kind: 'none', ...extra })
    return factId
  }
  const dates: Record<string, SqlValue>[] = [
    { date_kind: 'exact', date1: '1850-03-12' },
    { date_kind: 'about', date1: '1851' },
    { date_kind: 'between', date1: '1852-01', date2: '1853' },
    { date_kind: 'period', date1: '1854', date2: '1860-06-30' },
    { date_kind: 'text', date_text: 'rond de oogst' },
    { date_kind: 'text', date_text: 'from spring to fall' },
    { date_kind: 'before', date1: '0099' },
  ]
  FACT_TYPES.forEach((type, i) => {
    const owner = type.owner === 'person' ? (['anna', 'jan'] as const)[i % 2] : 'huwelijk'
    fact(type.owner, owner, type.tag, { ...dates[i % dates.length], place_id: i % 3 === 0 ? 'ljouwert' : null, description: i % 4 === 0 ? 'beschrijving' : null })
  })
  const death = fact('person', 'anna', 'DEAT', { date_kind: 'exact', date1: '1901-02-03', place_id: 'sydney', address: 'Hoofdstraat 1', postal_code: '8911 AA', cause: 'ouderdom', age_text: '50', time: '10:30' })
  fact('person', 'jan', 'DEAT', { age_text: 'ongeveer 60' })
  fact('person', 'jan', 'EVEN', { custom_type: 'birth registration', date_kind: 'exact', date1: '1850-03-14' })
  fact('person', 'kees', 'BIRT', { date_kind: 'exact', date1: '1880-01-01' })
  fact('person', 'levend', 'BIRT', { date_kind: 'exact', date1: '2001-01-01' })
  const birth = t.facts.find((row) => row.owner_id === 'anna' && row.type === 'BIRT')!.id as string
  const marriage = t.facts.find((row) => row.owner_id === 'huwelijk' && row.type === 'MARR')!.id as string

  PARTICIPANT_ROLES.forEach((role, i) =>
    t.fact_participants.push({ id: id('p'), fact_id: death, person_id: i % 3 === 0 ? 'kees' : null, name_text: `Getuige ${i}`, role, relation_text: i === 1 ? 'doopgetuige' : null, sort_order: i }),
  )
  t.fact_participants.push({ id: 'p-levend', fact_id: death, person_id: 'levend', name_text: 'Lotte Post', role: 'informant', relation_text: null })
  t.fact_participants.push({ id: 'p-aangifte', fact_id: birth, person_id: 'jan', name_text: null, role: 'declarant', relation_text: 'birth registration' })
  t.fact_participants.push({ id: 'p-getuige', fact_id: marriage, person_id: 'kees', name_text: null, role: 'witness', relation_text: null })

  t.citations.push({ id: 'c1', source_id: 'src1', target_type: 'person', target_id: 'anna', page: 'folio 3', date_kind: 'exact', date1: '1850-03-15', quality: 3, text: 'Gedoopt Anna' })
  t.citations.push({ id: 'c2', source_id: 'src2', target_type: 'fact', target_id: death, page: null, quality: 7 })
  t.citations.push({ id: 'c3', source_id: 'gone', target_type: 'person', target_id: 'jan' })
  t.citations.push({ id: 'c4', source_id: 'src1', target_type: 'name', target_id: 'n2', page: 'p. 9' })
  t.citations.push({ id: 'c5', source_id: 'src3', target_type: 'relationship', target_id: 'huwelijk' })

  for (const [mediaId, type, target] of [
    ['foto', 'person', 'anna'], ['akte', 'fact', death], ['geluid', 'relationship', 'huwelijk'], ['verborgen', 'person', 'jan'], ['foto', 'source', 'src1'],
  ]) t.media_links.push({ id: id('ml'), media_id: mediaId, target_type: type, target_id: target })

  t.notes.push({ id: 'nt1', target_type: 'person', target_id: 'anna', field: null, text: '@ begint met een apenstaartje\nen heeft\n\ndrie regels' })
  t.notes.push({ id: 'nt2', target_type: 'person', target_id: 'anna', field: 'birth', text: 'Thuis geboren' })
  t.notes.push({ id: 'nt3', target_type: 'fact', target_id: death, field: null, text: 'x'.repeat(500) })
  t.notes.push({ id: 'nt4', target_type: 'relationship', target_id: 'huwelijk', field: null, text: 'In de kerk' })
  t.notes.push({ id: 'nt5', target_type: 'source', target_id: 'src1', field: null, text: 'Goed leesbaar' })
  t.notes.push({ id: 'nt6', target_type: 'person_religion', target_id: 'pr1', field: null, text: 'Bekeerd' })
  t.links.push({ id: 'l1', target_type: 'person', target_id: 'anna', url: 'https://example.org/anna' })

  const extension = (type: string, target: string, tag: string, raw: string, value: string | null = null) =>
    t.extensions.push({ id: id('e'), target_type: type, target_id: target, tag, value, raw_lines: raw })
  extension('person', 'anna', '_UID', '0 _UID 1234-5678')
  extension('fact', death, '_GRAVE', '0 _GRAVE Vak B\n1 _ROW 4')
  extension('fact_participant', 'p-aangifte', '_NOTE', '0 _NOTE aangifte door vader')
  extension('tree', '', '_PLAC', '0 @P1@ _PLAC Leeuwarden\n1 _GOV LEEUWAJO33ME', '@P1@')
  extension('tree', '', 'NOTE', '0 @N1@ NOTE Een losse notitie\n1 CONT tweede regel', '@N1@')
  extension('tree', '', 'ADDR', '0 ADDR Achtergebleven regel')

  return t
}
