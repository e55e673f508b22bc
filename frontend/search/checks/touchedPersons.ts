// Which persons a set of commands changed, as far as the checks can tell: the persons
// whose rows, names, facts, participations, citations, relationships or parent links
// were written, with old and new values both counted.
import { queryByIds } from '@/tree/idChunks'
import type { Row } from '@/tree/sql'
import { touches } from '@/tree/touches'
import type { TreeDb } from '@/tree/TreeDb'
import type { ChangeLogRow } from '@/versions/changeLog'
import type { CheckModel } from './checkModel'

type Db = Pick<TreeDb, 'query'>

export interface TouchedByCommands {
  personIds: Set<string>
  /** Parent links written: child and parent, before and after. */
  links: { childId: string; parentId: string }[]
}

const text = (value: unknown) => (typeof value === 'string' && value !== '' ? value : null)

function image(json: string | null): Row {
  return json ? (JSON.parse(json) as Row) : {}
}

export function readCommandChanges(db: Db, commandIds: readonly string[]): Promise<ChangeLogRow[]> {
  return queryByIds<ChangeLogRow & Row>(db, commandIds, (list) => `SELECT * FROM changes WHERE command_id IN (${list}) ORDER BY seq`)
}

/** The persons of the changes; `m` is the model as it stood before them, for owners the rows do not name. */
export async function touchedPersons(db: Db, m: CheckModel, changes: readonly ChangeLogRow[]): Promise<TouchedByCommands> {
  // Each written row as it stands now (or as it went), and its old values where an update changed them.
  const written = await touches(db, changes)
  const rows: { table: string; row: Row }[] = [...written]
  for (const change of changes) if (change.op === 'update') rows.push({ table: change.table_name, row: image(change.before_json) })

  const personIds = new Set<string>()
  const add = (value: unknown) => {
    const id = text(value)
    if (id) personIds.add(id)
  }
  const factIds = new Set<string>()
  const relIds = new Set<string>()
  const factOwners = new Map<string, { type: string; id: string }>()
  const links: TouchedByCommands['links'] = []
  for (const { table, row } of rows) {
    switch (table) {
      case 'persons':
        add(row.id)
        break
      case 'names':
        add(row.person_id)
        break
      case 'facts':
        if (text(row.owner_type) && text(row.owner_id)) factOwners.set(String(row.id), { type: String(row.owner_type), id: String(row.owner_id) })
        else factIds.add(String(row.id))
        break
      case 'fact_participants':
        add(row.person_id)
        if (text(row.fact_id)) factIds.add(String(row.fact_id))
        break
      case 'citations':
        if (row.target_type === 'person') add(row.target_id)
        else if (row.target_type === 'fact' && text(row.target_id)) factIds.add(String(row.target_id))
        break
      case 'relationships':
        add(row.person1_id)
        add(row.person2_id)
        relIds.add(String(row.id))
        break
      case 'parent_child':
        add(row.child_id)
        add(row.parent_id)
        if (text(row.child_id) && text(row.parent_id)) links.push({ childId: String(row.child_id), parentId: String(row.parent_id) })
        break
    }
  }
  const unknownFacts = [...factIds].filter((id) => !factOwners.has(id))
  for (const row of await queryByIds(db, unknownFacts, (list) => `SELECT id, owner_type, owner_id FROM facts WHERE id IN (${list})`)) {
    factOwners.set(String(row.id), { type: String(row.owner_type), id: String(row.owner_id) })
  }
  for (const { type, id } of factOwners.values()) {
    if (type === 'person') add(id)
    else if (type === 'relationship') relIds.add(id)
  }
  for (const relId of relIds) {
    const known = m.rels.get(relId)
    add(known?.p1)
    add(known?.p2)
  }
  for (const row of await queryByIds(db, [...relIds], (list) => `SELECT person1_id, person2_id FROM relationships WHERE id IN (${list})`)) {
    add(row.person1_id)
    add(row.person2_id)
  }
  return { personIds, links }
}

/** Owners of the facts in which any of the persons takes part: their witness findings name them. */
export async function ownersOfParticipations(db: Db, personIds: readonly string[]): Promise<string[]> {
  const rows = await queryByIds(
    db,
    personIds,
    (list) =>
      `SELECT DISTINCT f.owner_id FROM fact_participants p JOIN facts f ON f.id = p.fact_id WHERE p.person_id IN (${list}) AND f.owner_type = 'person'`,
  )
  return rows.map((row) => String(row.owner_id))
}
