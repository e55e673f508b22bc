// The statements that bring the full-text index up to date inside the batch that
// changes the data: incrementally for the records a list of rows touches, or whole.
import type { TouchedRow } from '@/tree/derivedRows'
import { chunked, placeholderList } from '@/tree/idChunks'
import { schemaStatement } from '@/tree/schema/schemaStatement'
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

const ownEntities: Readonly<Record<string, EntityDefinition>> = {
  places: placeEntity,
  notes: noteEntity,
  sources: sourceEntity,
  media: mediaEntity,
  links: linkEntity,
}

// The index's id columns are unindexed, so filtering on them walks every entry
// through the full-text table. FTS5 keeps the same rows in its content table, whose
// columns are named c0, c1, … in the index's column order and which the schema
// indexes on kind and id; the rowids are picked there and deleted through the index.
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

// Entities of one kind are refreshed in parts of many ids: each delete walks the
// content table once, so one walk per part instead of one per entity.
function ownEntries(entity: EntityDefinition, ids: readonly string[]): Statement[] {
  return chunked(ids).flatMap((part) => {
    const list = `IN (${placeholderList(part.length)})`
    return [entriesDelete('= ?', list, [entity.entityType, ...part]), ...entityInserts(entity, `r.id ${list}`, part)]
  })
}

function personEntries(ids: readonly string[]): Statement[] {
  return chunked(ids).flatMap((part) => [entriesDelete("= 'person'", `IN (${placeholderList(part.length)})`, part), personNameInsert(part)])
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
  const own = new Map<EntityDefinition, string[]>()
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
      if (!own.has(entity)) own.set(entity, [])
      remember(entity.entityType, idOf(row.id), own.get(entity)!)
    }
    if (table === 'persons') remember('person', idOf(row.id), persons)
    else if (table === 'names') remember('person', idOf(row.person_id), persons)
    else if (table === 'facts') remember('fact', idOf(row.id), facts)
    else if (table === 'fact_participants') remember('fact', idOf(row.fact_id), facts)
    else if (table === 'places') remember('factsByPlace', idOf(row.id), places)
    else if (table === 'institutions') remember('factsByInstitution', idOf(row.id), institutions)
  }
  return [
    ...[...own].flatMap(([entity, ids]) => ownEntries(entity, ids)),
    ...personEntries(persons),
    ...ownEntries(factEntity, facts),
    ...places.flatMap((id) => factsEntriesBy(factsAtPlace, 'r.place_id = ?', id)),
    ...institutions.flatMap((id) => factsEntriesBy(factsOfInstitution, 'r.institution_id = ?', id)),
  ]
}

// Deleting every entry reads and splits each entry's text once more, which costs about
// as much as filling the index; a new empty table costs nothing. Both are made by the
// schema's own statements, so the schema reads the same after a rebuild. The content
// table's index is built once after the fill rather than entry by entry.
const indexTable = schemaStatement('CREATE VIRTUAL TABLE search_index ')
const contentIndex = schemaStatement('CREATE INDEX idx_search_index_entity ')

/** Empties the index and fills it anew from every record of the tree. */
export function searchIndexRebuildStatements(): Statement[] {
  return [
    { sql: 'DROP TABLE search_index' },
    { sql: indexTable },
    personNameInsert(null),
    ...[factEntity, placeEntity, noteEntity, sourceEntity, mediaEntity, linkEntity].flatMap((entity) => entityInserts(entity, null, [])),
    { sql: contentIndex },
  ]
}
