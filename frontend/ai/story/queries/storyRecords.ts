// What the register of one person's life story is built from, read in a fixed number
// of queries (plus one per relationship in the timeline).
import { buildTimeline, type TimelineData } from '@/charts/timeline/buildTimeline'
import { displayName, type NameParts } from '@/records/names/nameForms'
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export interface StoryFactRow extends Row {
  id: string
  owner_type: string
  owner_id: string
  type: string
  custom_type: string | null
  date_kind: string | null
  date1: string | null
  date2: string | null
  date_text: string | null
  place_id: string | null
  description: string | null
  cause: string | null
}

export interface StoryParticipantRow extends Row {
  fact_id: string
  person_id: string | null
  name_text: string | null
  role: string | null
}

export interface StoryCitationRow extends Row {
  target_id: string
  title: string | null
  page: string | null
}

export interface StoryRelationship {
  id: string
  partnerId: string | null
  facts: StoryFactRow[]
}

export interface StoryParent extends Row {
  id: string
  sex: string
}

export interface StoryRecords {
  person: { id: string; sex: string }
  timeline: TimelineData
  ownFacts: StoryFactRow[]
  relationships: StoryRelationship[]
  /** Every fact of the register by id: own, relationship and the children's births. */
  facts: Map<string, StoryFactRow>
  participants: Map<string, StoryParticipantRow[]>
  citations: Map<string, StoryCitationRow[]>
  parents: StoryParent[]
  /** Display names of the persons involved; "?" for a name row without text, absent without a primary name. */
  names: Map<string, string>
  places: Map<string, { name: string; parentId: string | null }>
}

const factColumns = 'id, owner_type, owner_id, type, custom_type, date_kind, date1, date2, date_text, place_id, description, cause'

function grouped<T>(rows: readonly T[], key: (row: T) => string): Map<string, T[]> {
  const groups = new Map<string, T[]>()
  for (const row of rows) {
    const list = groups.get(key(row))
    if (list) list.push(row)
    else groups.set(key(row), [row])
  }
  return groups
}

/** Null when the person does not exist. */
export async function loadStoryRecords(db: Pick<TreeDb, 'query'>, personId: string): Promise<StoryRecords | null> {
  const [person] = await db.query<{ id: string; sex: string }>('SELECT id, sex FROM persons WHERE id = ?', [personId])
  if (!person) return null
  const timeline = await buildTimeline(db, personId)
  const ownFacts = await db.query<StoryFactRow>(
    `SELECT ${factColumns} FROM facts WHERE owner_type = 'person' AND owner_id = ? ORDER BY sort_order, created_at, id`,
    [personId],
  )
  const relationRows = await db.query<{ id: string; person1_id: string | null; person2_id: string | null }>(
    'SELECT id, person1_id, person2_id FROM relationships WHERE person1_id = ? OR person2_id = ? ORDER BY sort_order, id',
    [personId, personId],
  )
  const relationFacts = grouped(
    await queryByIds<StoryFactRow>(
      db,
      relationRows.map((row) => row.id),
      (ids) => `SELECT ${factColumns} FROM facts WHERE owner_type = 'relationship' AND owner_id IN (${ids}) ORDER BY sort_order, created_at, id`,
    ),
    (fact) => fact.owner_id,
  )
  const relationships = relationRows.map((row) => ({
    id: row.id,
    partnerId: row.person1_id === personId ? row.person2_id : row.person1_id,
    facts: relationFacts.get(row.id) ?? [],
  }))
  const childBirthIds = timeline.items.filter((item) => item.kind === 'childBirth').map((item) => item.factId)
  const childBirths = await queryByIds<StoryFactRow>(db, childBirthIds, (ids) => `SELECT ${factColumns} FROM facts WHERE id IN (${ids})`)
  const facts = new Map([...ownFacts, ...relationships.flatMap((relationship) => relationship.facts), ...childBirths].map((fact) => [fact.id, fact]))
  const factIds = [...facts.keys()]
  const participantRows = await queryByIds<StoryParticipantRow>(
    db,
    factIds,
    (ids) => `SELECT fact_id, person_id, name_text, role FROM fact_participants WHERE fact_id IN (${ids}) ORDER BY sort_order, id`,
  )
  const citationRows = await queryByIds<StoryCitationRow>(
    db,
    factIds,
    (ids) =>
      `SELECT c.target_id, s.title, c.page FROM citations c JOIN sources s ON s.id = c.source_id WHERE c.target_type = 'fact' AND c.target_id IN (${ids}) ORDER BY c.sort_order, c.id`,
  )
  const parentRows = await db.query<StoryParent>(
    "SELECT p.id, p.sex FROM parent_child pc JOIN persons p ON p.id = pc.parent_id WHERE pc.child_id = ? ORDER BY CASE p.sex WHEN 'M' THEN 0 WHEN 'F' THEN 1 ELSE 2 END, pc.id",
    [personId],
  )
  const involved = new Set<string>([personId, ...parentRows.map((row) => row.id)])
  for (const relationship of relationships) if (relationship.partnerId) involved.add(relationship.partnerId)
  for (const item of timeline.items) involved.add(item.personId)
  for (const row of participantRows) if (row.person_id) involved.add(row.person_id)
  const nameRows = await queryByIds<NameParts & Row & { person_id: string }>(
    db,
    [...involved],
    (ids) => `SELECT person_id, given, prefix, surname, suffix FROM names WHERE is_primary = 1 AND person_id IN (${ids}) ORDER BY sort_order, id`,
  )
  const names = new Map<string, string>()
  for (const row of nameRows) if (!names.has(row.person_id)) names.set(row.person_id, displayName(row) || '?')
  const placeRows = await db.query<{ id: string; name: string; parent_id: string | null }>('SELECT id, name, parent_id FROM places')
  return {
    person,
    timeline,
    ownFacts,
    relationships,
    facts,
    participants: grouped(participantRows, (row) => row.fact_id),
    citations: grouped(citationRows, (row) => row.target_id),
    parents: parentRows,
    names,
    places: new Map(placeRows.map((row) => [row.id, { name: row.name, parentId: row.parent_id }])),
  }
}
