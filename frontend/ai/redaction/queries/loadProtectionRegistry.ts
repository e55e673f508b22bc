import { protectedPersonIds, type PrivacyRules } from '@/records/privacy'
import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'
import { protectionRegistryOf, type RegistryFactRow, type RegistryNameRow, type RegistryParticipantRow } from '../protectionRegistry'

type Text = string | null
type NameColumns = [person_id: string, is_primary: number, sort_order: number, given: Text, nickname: Text, prefix: Text, surname: Text, suffix: Text, patronymic: Text]

// Each person's names together, the preferred one first: primary, then by its place.
function byPersonAndPreference(a: NameColumns, b: NameColumns): number {
  return byPerson(a, b) || b[1] - a[1] || a[2] - b[2]
}

function byPerson(a: readonly [string, ...unknown[]], b: readonly [string, ...unknown[]]): number {
  return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0
}

export type RegistryDb = Pick<TreeDb, 'query'> & Partial<Pick<TreeDb, 'queryRows'>>

/**
 * The registry of the whole tree in four reads: the living test runs inside the
 * database, then the names, the participant records and the facts of the protected
 * persons follow, their ids bound as one JSON list (no cap on its length), the rows packed.
 * Rows are put in order here, as packed rows come in no order of their own; of two
 * persons sharing a form, the one whose id sorts last keeps it.
 */
export async function loadProtectionRegistry(db: RegistryDb, rules: PrivacyRules, now: Date) {
  const protectedIds = await protectedPersonIds(db, { rules, now })
  const ids = [JSON.stringify([...protectedIds])]
  const names = await queryPacked<NameColumns>(
    db,
    'person_id, is_primary, sort_order, given, nickname, prefix, surname, suffix, patronymic',
    'FROM names WHERE person_id IN (SELECT value FROM json_each(?))',
    ids,
  )
  const participants = await queryPacked<[person_id: string, name_text: string]>(
    db,
    'person_id, name_text',
    'FROM fact_participants WHERE person_id IN (SELECT value FROM json_each(?)) AND name_text IS NOT NULL',
    ids,
  )
  // The person's own facts, then those of his or her couples, from either side.
  const facts = await queryPacked<[person_id: string, date1: Text, date2: Text, place_name: Text]>(
    db,
    'person_id, date1, date2, place_name',
    'FROM (' +
      "SELECT f.owner_id AS person_id, f.date1, f.date2, pl.name AS place_name FROM facts f LEFT JOIN places pl ON pl.id = f.place_id WHERE f.owner_type = 'person' AND f.owner_id IN (SELECT value FROM json_each(?1)) " +
      'UNION ALL ' +
      "SELECT p.value, f.date1, f.date2, pl.name FROM json_each(?1) p JOIN relationships r ON p.value IN (r.person1_id, r.person2_id) JOIN facts f ON f.owner_type = 'relationship' AND f.owner_id = r.id LEFT JOIN places pl ON pl.id = f.place_id" +
      ')',
    ids,
  )
  return protectionRegistryOf(
    protectedIds,
    names.sort(byPersonAndPreference).map(([person_id, , , given, nickname, prefix, surname, suffix, patronymic]): RegistryNameRow => ({ person_id, given, nickname, prefix, surname, suffix, patronymic })),
    participants.sort(byPerson).map(([person_id, name_text]): RegistryParticipantRow => ({ person_id, name_text })),
    facts.sort(byPerson).map(([person_id, date1, date2, place_name]): RegistryFactRow => ({ person_id, date1, date2, place_name })),
  )
}
