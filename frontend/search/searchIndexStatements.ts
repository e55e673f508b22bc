// The statements that bring the full-text index up to date inside the batch that
// changes the data: incrementally for the records a list of rows touches, or whole.
import type { Row, SqlValue, Statement } from '@/tree/sql'
import {
  entityInserts,
  factEntity,
  linkEntity,
  mediaEntity,
  noteEntity,
  personNameInsert,
  placeEntity,
  sourceEntity,
  type EntityDefinition,
} from './indexEntries'

export interface TouchedRow {
  table: string
  row: Row
}

const ownEntities: Readonly<Record<string, EntityDefinition>> = {
  places: placeEntity,
  notes: noteEntity,
  sources: sourceEntity,
  media: mediaEntity,
  links: linkEntity,
}

// The index's id columns are unindexed, so filtering on them walks every entry
// through the full-text table. FTS5 keeps the same rows in its content table, whose
// columns are named c0, c1, … in the index's column order; the rowids are picked
// there, far more cheaply, and deleted through the index.
const entityTypeColumn = 'c0'
const entityIdColumn = 'c1'

function entriesDelete(typeCondition: string, idCondition: string, params: SqlValue[]): Statement {
  return {
    sql:
      'DELETE FROM search_index WHERE rowid IN (SELECT id FROM search_index_content ' +
      `WHERE ${entityTypeColumn} ${typeCondition} AND ${entityIdColumn} ${idCondition})`,
    params,
  }
}

function ownEntries(entity: EntityDefinition, id: string): Statement[] {
  return [
    entriesDelete('= ?', '= ?', [entity.entityType, id]),
    ...entityInserts(entity, 'r.id = ?', [id]),
  ]
}

function personEntries(id: string): Statement[] {
  return [
    entriesDelete("= 'person'", '= ?', [id]),
    personNameInsert(id),
  ]
}

function factEntries(id: string): Statement[] {
  return [
    entriesDelete("= 'fact'", '= ?', [id]),
    ...entityInserts(factEntity, 'r.id = ?', [id]),
  ]
}

const factsAtPlace = 'SELECT id FROM facts WHERE place_id = ?'
const factsOfInstitution = 'SELECT id FROM facts WHERE institution_id = ?'

function factsEntriesBy(selection: string, condition: string, id: string): Statement[] {
  return [
    entriesDelete("= 'fact'", `IN (${selection})`, [id]),
    ...entityInserts(factEntity, condition, [id]),
  ]
}

function idOf(value: unknown): string | null {
  return value === null || value === undefined ? null : String(value)
}

/** Refreshes every entry the rows can have changed; reads nothing itself. */
export function searchIndexUpdateStatements(rows: readonly TouchedRow[]): Statement[] {
  const seen = new Set<string>()
  const own: Statement[] = []
  const persons: string[] = []
  const facts: string[] = []
  const places: string[] = []
  const institutions: string[] = []
  const remember = (key: string, id: string | null, list: string[]) => {
    if (id === null || seen.has(`${key}:${id}`)) return
    seen.add(`${key}:${id}`)
    list.push(id)
  }
  for (const { table, row } of rows) {
    const entity = ownEntities[table]
    if (entity) {
      const id = idOf(row.id)
      const key = `${entity.entityType}:${id}`
      if (id !== null && !seen.has(key)) {
        seen.add(key)
        own.push(...ownEntries(entity, id))
      }
    }
    if (table === 'persons') remember('person', idOf(row.id), persons)
    else if (table === 'names') remember('person', idOf(row.person_id), persons)
    else if (table === 'facts') remember('fact', idOf(row.id), facts)
    else if (table === 'fact_participants') remember('fact', idOf(row.fact_id), facts)
    else if (table === 'places') remember('factsByPlace', idOf(row.id), places)
    else if (table === 'institutions') remember('factsByInstitution', idOf(row.id), institutions)
  }
  return [
    ...own,
    ...persons.flatMap(personEntries),
    ...facts.flatMap(factEntries),
    ...places.flatMap((id) => factsEntriesBy(factsAtPlace, 'r.place_id = ?', id)),
    ...institutions.flatMap((id) => factsEntriesBy(factsOfInstitution, 'r.institution_id = ?', id)),
  ]
}

/** Empties the index and fills it anew from every record of the tree. */
export function searchIndexRebuildStatements(): Statement[] {
  return [
    { sql: 'DELETE FROM search_index' },
    personNameInsert(null),
    ...[factEntity, placeEntity, noteEntity, sourceEntity, mediaEntity, linkEntity].flatMap((entity) => entityInserts(entity, null, [])),
  ]
}
