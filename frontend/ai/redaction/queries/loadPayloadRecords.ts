// Everything a structured payload may hold of the requested persons and facts, read
// in a few queries per list of up to 500 ids.
import type { NameParts } from '@/records/names'
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export interface PayloadPerson {
  id: string
  sex: string
}

export interface PayloadFact {
  id: string
  owner_type: string
  owner_id: string
  type: string
  custom_type: string | null
  date_kind: string
  date1: string | null
  date2: string | null
  date_text: string | null
  place_id: string | null
  address: string | null
  description: string | null
  cause: string | null
  age_text: string | null
}

export interface PayloadParticipant {
  person_id: string | null
  role: string | null
  name_text: string | null
  relation_text: string | null
  age_text: string | null
  note: string | null
}

export interface PayloadCitation {
  title: string | null
  page: string | null
  text: string | null
}

export interface PayloadRecords {
  /** In the order they were asked for; unknown ids are absent. */
  persons: PayloadPerson[]
  /** Each person's preferred name. */
  names: Map<string, NameParts>
  /** Each requested person's own facts, in their order. */
  personFacts: Map<string, PayloadFact[]>
  /** The further facts asked for, in the order asked, without those already among the persons' own. */
  extraFacts: PayloadFact[]
  participants: Map<string, PayloadParticipant[]>
  /** By "person:<id>" or "fact:<id>". */
  citations: Map<string, PayloadCitation[]>
  notes: Map<string, string[]>
  placeNames: Map<string, string>
  /** The two partners of each relationship that owns one of the facts. */
  partners: Map<string, (string | null)[]>
}

export const targetKey = (type: 'person' | 'fact', id: string) => `${type}:${id}`

function grouped<T>(rows: readonly Row[], key: (row: Row) => string, value: (row: Row) => T): Map<string, T[]> {
  const groups = new Map<string, T[]>()
  for (const row of rows) {
    const name = key(row)
    const group = groups.get(name)
    if (group) group.push(value(row))
    else groups.set(name, [value(row)])
  }
  return groups
}

const factColumns =
  'id, owner_type, owner_id, type, custom_type, date_kind, date1, date2, date_text, place_id, address, description, cause, age_text'

async function hangingRows(db: Pick<TreeDb, 'query'>, table: 'citations' | 'notes', columns: string, type: 'person' | 'fact', ids: readonly string[]) {
  const from = table === 'citations' ? 'citations c LEFT JOIN sources s ON s.id = c.source_id' : 'notes c'
  return queryByIds(
    db,
    ids,
    (list) => `SELECT c.target_type, c.target_id, ${columns} FROM ${from} WHERE c.target_type = ? AND c.target_id IN (${list}) ORDER BY c.target_id, c.sort_order, c.id`,
    [type],
  )
}

export async function loadPayloadRecords(db: Pick<TreeDb, 'query'>, personIds: readonly string[], factIds: readonly string[]): Promise<PayloadRecords> {
  const wantedPersons = [...new Set(personIds)]
  const personRows = new Map(
    (await queryByIds(db, wantedPersons, (list) => `SELECT id, sex FROM persons WHERE id IN (${list})`)).map((row) => [String(row.id), row]),
  )
  const persons = wantedPersons.flatMap((id) => {
    const row = personRows.get(id)
    return row ? [{ id, sex: String(row.sex) }] : []
  })
  const ids = persons.map((person) => person.id)

  const names = new Map<string, NameParts>()
  const nameRows = await queryByIds(
    db,
    ids,
    (list) => `SELECT person_id, given, nickname, prefix, surname, suffix, patronymic FROM names
      WHERE person_id IN (${list}) ORDER BY person_id, is_primary DESC, sort_order, id`,
  )
  for (const row of nameRows) if (!names.has(String(row.person_id))) names.set(String(row.person_id), row as NameParts)

  const ownFacts = (await queryByIds(
    db,
    ids,
    (list) => `SELECT ${factColumns} FROM facts WHERE owner_type = 'person' AND owner_id IN (${list}) ORDER BY owner_id, sort_order, created_at, id`,
  )) as unknown as PayloadFact[]
  const personFacts = grouped(ownFacts as unknown as Row[], (row) => String(row.owner_id), (row) => row as unknown as PayloadFact)
  const ownFactIds = new Set(ownFacts.map((fact) => fact.id))
  const wantedFacts = [...new Set(factIds)].filter((id) => !ownFactIds.has(id))
  const extraRows = new Map(
    (await queryByIds(db, wantedFacts, (list) => `SELECT ${factColumns} FROM facts WHERE id IN (${list})`)).map((row) => [String(row.id), row as unknown as PayloadFact]),
  )
  const extraFacts = wantedFacts.flatMap((id) => extraRows.get(id) ?? [])
  const facts = [...ownFacts, ...extraFacts]
  const allFactIds = facts.map((fact) => fact.id)

  const participants = grouped(
    await queryByIds(
      db,
      allFactIds,
      (list) => `SELECT fact_id, person_id, role, name_text, relation_text, age_text, note FROM fact_participants
        WHERE fact_id IN (${list}) ORDER BY fact_id, sort_order, id`,
    ),
    (row) => String(row.fact_id),
    (row) => row as unknown as PayloadParticipant,
  )

  const citationRows = [
    ...(await hangingRows(db, 'citations', 's.title, c.page, c.text', 'person', ids)),
    ...(await hangingRows(db, 'citations', 's.title, c.page, c.text', 'fact', allFactIds)),
  ]
  const noteRows = [...(await hangingRows(db, 'notes', 'c.text', 'person', ids)), ...(await hangingRows(db, 'notes', 'c.text', 'fact', allFactIds))]
  const byTarget = (row: Row) => `${String(row.target_type)}:${String(row.target_id)}`

  const placeIds = [...new Set(facts.flatMap((fact) => (fact.place_id === null ? [] : [fact.place_id])))]
  const placeRows = await queryByIds(db, placeIds, (list) => `SELECT id, name FROM places WHERE id IN (${list})`)
  const relationshipIds = [...new Set(facts.filter((fact) => fact.owner_type === 'relationship').map((fact) => fact.owner_id))]
  const relationshipRows = await queryByIds(db, relationshipIds, (list) => `SELECT id, person1_id, person2_id FROM relationships WHERE id IN (${list})`)

  return {
    persons,
    names,
    personFacts,
    extraFacts,
    participants,
    citations: grouped(citationRows, byTarget, (row) => row as unknown as PayloadCitation),
    notes: grouped(noteRows, byTarget, (row) => String(row.text)),
    placeNames: new Map(placeRows.map((row) => [String(row.id), String(row.name)])),
    partners: new Map(relationshipRows.map((row) => [String(row.id), [row.person1_id as string | null, row.person2_id as string | null]])),
  }
}
