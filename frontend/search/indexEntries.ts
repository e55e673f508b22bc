// What the full-text index holds per record: for each field, the SQL that selects
// its entries from the record's table. Every text here is fixed; only ids are bound.
import type { Statement, SqlValue } from '@/tree/sql'
import { placeholderList } from '@/tree/idChunks'

const insertEntries = 'INSERT INTO search_index (entity_type, entity_id, person_id, field, content)'

/** One field of a record: where its rows come from and which text it holds. */
interface FieldSource {
  /** SQL giving the field name: a quoted constant, or for notes the note's own field. */
  field: string
  content: string
  /** Joins after the record's table, which is always aliased `r`. */
  from?: string
}

export interface EntityDefinition {
  entityType: string
  table: string
  personId: string
  fields: readonly FieldSource[]
}

const column = (name: string): FieldSource => ({ field: `'${name}'`, content: `r.${name}` })

export const placeEntity: EntityDefinition = {
  entityType: 'place',
  table: 'places',
  personId: 'NULL',
  fields: [column('name'), column('sort_as')],
}

export const noteEntity: EntityDefinition = {
  entityType: 'note',
  table: 'notes',
  personId:
    "CASE r.target_type WHEN 'person' THEN r.target_id " +
    "WHEN 'fact' THEN (SELECT owner_id FROM facts WHERE id = r.target_id AND owner_type = 'person') END",
  fields: [{ field: "COALESCE(r.field, 'note')", content: 'r.text' }],
}

export const sourceEntity: EntityDefinition = {
  entityType: 'source',
  table: 'sources',
  personId: 'NULL',
  fields: ['title', 'author', 'publisher', 'abbreviation', 'repository', 'archive_ref', 'note'].map(column),
}

export const mediaEntity: EntityDefinition = {
  entityType: 'media',
  table: 'media',
  personId: 'NULL',
  fields: [column('title'), column('description'), { field: "'file'", content: 'r.original_name' }],
}

export const linkEntity: EntityDefinition = {
  entityType: 'link',
  table: 'links',
  personId: "CASE WHEN r.target_type = 'person' THEN r.target_id END",
  fields: ['title', 'description', 'url'].map(column),
}

export const factEntity: EntityDefinition = {
  entityType: 'fact',
  table: 'facts',
  personId:
    "CASE r.owner_type WHEN 'person' THEN r.owner_id " +
    "WHEN 'relationship' THEN (SELECT person1_id FROM relationships WHERE id = r.owner_id) END",
  fields: [
    { field: "'type'", content: "COALESCE(NULLIF(r.custom_type, ''), r.type)" },
    column('description'),
    column('address'),
    column('cause'),
    { field: "'place'", content: 'pl.name', from: 'JOIN places pl ON pl.id = r.place_id' },
    { field: "'institution'", content: 'ins.name', from: 'JOIN institutions ins ON ins.id = r.institution_id' },
    {
      field: "'participant'",
      content:
        'COALESCE(fp.name_text, (SELECT trim(COALESCE(n.given, \'\') || \' \' || COALESCE(n.surname, \'\')) ' +
        'FROM names n WHERE n.person_id = fp.person_id ORDER BY n.is_primary DESC, n.sort_order LIMIT 1))',
      from: 'JOIN fact_participants fp ON fp.fact_id = r.id',
    },
  ],
}

/**
 * One insert per field of the records that `where` selects (a condition on `r`),
 * leaving out empty texts.
 */
export function entityInserts(entity: EntityDefinition, where: string | null, params: SqlValue[]): Statement[] {
  return entity.fields.map((source) => ({
    sql:
      `${insertEntries} SELECT entity_type, entity_id, person_id, field, content FROM (` +
      `SELECT '${entity.entityType}' AS entity_type, r.id AS entity_id, ${entity.personId} AS person_id, ` +
      `${source.field} AS field, ${source.content} AS content FROM ${entity.table} r` +
      `${source.from ? ` ${source.from}` : ''}${where ? ` WHERE ${where}` : ''}` +
      ") WHERE content IS NOT NULL AND content <> ''",
    params,
  }))
}

const joinedName =
  "trim(COALESCE(given, '') || ' ' || COALESCE(nickname, '') || ' ' || COALESCE(prefix, '') || ' ' || " +
  "COALESCE(surname, '') || ' ' || COALESCE(suffix, '') || ' ' || COALESCE(patronymic, '') || ' ' || COALESCE(title, ''))"

/** One entry per name row, also when every part is empty; of the given persons, or of all. */
export function personNameInsert(personIds: readonly string[] | null): Statement {
  return {
    sql:
      `${insertEntries} SELECT 'person', person_id, person_id, 'name', ${joinedName} FROM names` +
      (personIds === null ? '' : ` WHERE person_id IN (${placeholderList(personIds.length)})`),
    params: personIds === null ? [] : [...personIds],
  }
}
