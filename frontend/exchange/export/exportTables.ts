// The tree as the export reads it: each table's rows as arrays of their column
// values, held in memory. No object per row: a large tree has a million rows.

import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

/** A row's values: the table's columns in the order listed below; the nulls at its end left out. */
export type ExportRow = readonly (SqlValue | undefined)[]

/**
 * A row names itself and the rows it points at by key: read from the tree, the row's
 * rowid, a number where its id takes 36 characters. Ids fill most of the text the
 * channel carries for a large tree, and the export only matches them to one another;
 * a number is parsed without making a string and looked up without hashing one. A
 * reference to a row that is not there keeps its id behind an "@": it still counts as
 * set, yet finds nothing.
 */
function keySql(table: string, column: string): string {
  return `COALESCE((SELECT k.rowid FROM ${table} AS k WHERE k.id = t.${column}), '@' || NULLIF(t.${column}, ''))`
}

/** The table of each target type that the export looks rows up by. */
const TARGET_TABLES: Record<string, string> = {
  person: 'persons',
  relationship: 'relationships',
  fact: 'facts',
  name: 'names',
  citation: 'citations',
  note: 'notes',
  source: 'sources',
  media: 'media',
  media_link: 'media_links',
  fact_participant: 'fact_participants',
  person_religion: 'person_religions',
}

/** A target's key by its type; targets of other types (the tree as a whole) keep their id. */
function targetKeyOf(typeColumn: string, idColumn: string): string {
  const cases = Object.entries(TARGET_TABLES).map(([type, table]) => `WHEN '${type}' THEN ${keySql(table, idColumn)}`)
  return `CASE t.${typeColumn} ${cases.join(' ')} ELSE t.${idColumn} END`
}

const OWN_KEY = 't.rowid'
const TARGET_KEY = targetKeyOf('target_type', 'target_id')

/**
 * Each table's columns and the order the export walks its rows in. Rows come without
 * their trailing nulls, so the columns most rows leave empty stand last. Every order is
 * total, so a read gives the same rows in the same order each time. Tables the
 * export only takes per owner or target are ordered by that first: their index is
 * walked instead of the whole table sorted, and each group keeps its own order.
 * `id` is the row's key; `keys` reads the columns that point at other rows as keys.
 */
const TABLE_READS = {
  persons: {
    // `stored_id`: a scope and the reference person name persons by their stored id.
    columns: ['id', 'sex', 'living', 'gedcom_xref', 'created_at', 'updated_at', 'stored_id', 'privacy'],
    keys: { stored_id: 't.id' },
    order: 'created_at, gedcom_xref, id',
  },
  names: {
    columns: ['id', 'person_id', 'type', 'is_primary', 'given', 'nickname', 'prefix', 'surname', 'suffix', 'patronymic', 'title'],
    keys: { person_id: keySql('persons', 'person_id') },
    order: 'person_id, sort_order, is_primary DESC, id',
  },
  relationships: {
    columns: ['id', 'type', 'person1_id', 'person2_id', 'certainty', 'sort_order', 'gedcom_xref', 'created_at', 'updated_at'],
    keys: { person1_id: keySql('persons', 'person1_id'), person2_id: keySql('persons', 'person2_id') },
    order: 'created_at, gedcom_xref, id',
  },
  parent_child: {
    columns: ['id', 'child_id', 'parent_id', 'relationship_id', 'certainty', 'type'],
    keys: { child_id: keySql('persons', 'child_id'), parent_id: keySql('persons', 'parent_id'), relationship_id: keySql('relationships', 'relationship_id') },
    order: 'child_order, rowid',
  },
  facts: {
    columns: [
      'id', 'owner_type', 'owner_id', 'type', 'date_kind', 'date1', 'place_id', 'description', 'date2', 'date_text', 'time',
      'custom_type', 'address', 'postal_code', 'cause', 'age_text',
    ],
    keys: { owner_id: targetKeyOf('owner_type', 'owner_id'), place_id: keySql('places', 'place_id') },
    order: 'owner_type, owner_id, sort_order, created_at, type, id',
  },
  fact_participants: {
    columns: ['id', 'fact_id', 'person_id', 'name_text', 'role', 'relation_text'],
    keys: { fact_id: keySql('facts', 'fact_id'), person_id: keySql('persons', 'person_id') },
    order: 'fact_id, sort_order, rowid',
  },
  places: { columns: ['id', 'name', 'parent_id', 'type', 'latitude', 'longitude'], keys: { parent_id: keySql('places', 'parent_id') }, order: null },
  sources: {
    columns: ['id', 'title', 'author', 'publisher', 'abbreviation', 'repository', 'archive_ref', 'url', 'note', 'gedcom_xref'],
    keys: {},
    order: 'created_at, gedcom_xref, id',
  },
  citations: {
    columns: ['id', 'source_id', 'target_type', 'target_id', 'page', 'date_kind', 'date1', 'quality', 'text'],
    keys: { source_id: keySql('sources', 'source_id'), target_id: TARGET_KEY },
    order: 'target_type, target_id, sort_order, rowid',
  },
  media: { columns: ['id', 'file_name', 'original_name', 'mime', 'title', 'publish'], keys: {}, order: null },
  media_links: {
    columns: ['id', 'media_id', 'target_type', 'target_id'],
    keys: { media_id: keySql('media', 'media_id'), target_id: TARGET_KEY },
    order: 'target_type, target_id, sort_order, rowid',
  },
  notes: { columns: ['id', 'target_type', 'target_id', 'field', 'text'], keys: { target_id: TARGET_KEY }, order: 'target_type, target_id, sort_order, created_at, rowid' },
  links: { columns: ['id', 'target_type', 'target_id', 'url'], keys: { target_id: TARGET_KEY }, order: 'target_type, target_id, sort_order, rowid' },
  religions: { columns: ['id', 'name'], keys: {}, order: null },
  person_religions: {
    columns: ['id', 'person_id', 'religion_id', 'from_year', 'to_year'],
    keys: { person_id: keySql('persons', 'person_id'), religion_id: keySql('religions', 'religion_id') },
    order: 'person_id, sort_order, rowid',
  },
  // Walked whole as well: the records of the tree as a whole keep their order among all rows.
  extensions: {
    columns: ['id', 'target_type', 'target_id', 'tag', 'value', 'raw_lines'],
    keys: { target_id: TARGET_KEY },
    order: 'sort_order, rowid',
  },
} as const satisfies Record<string, { columns: readonly string[]; keys: Readonly<Record<string, string>>; order: string | null }>

export type ExportTable = keyof typeof TABLE_READS

export const EXPORT_TABLES = Object.keys(TABLE_READS) as ExportTable[]

type ColumnOf<T extends ExportTable> = (typeof TABLE_READS)[T]['columns'][number]

/** Where each column stands in a row of its table. */
export const COLUMN = Object.fromEntries(
  EXPORT_TABLES.map((table) => [table, Object.fromEntries(TABLE_READS[table].columns.map((column, i) => [column, i]))]),
) as { readonly [T in ExportTable]: { readonly [C in ColumnOf<T>]: number } }

/** `referencePersonId`: the reference person's key. */
export type ExportTables = Record<ExportTable, readonly ExportRow[]> & { referencePersonId: RowKey | null }

/** Rows as objects by column name, as an import model holds them. */
export type ExportRowObjects = Partial<Record<ExportTable, readonly Readonly<Record<string, SqlValue | undefined>>[]>>

/** The row as the tree gives it to the export: its trailing nulls left out. */
function withoutTrailingNulls(row: SqlValue[]): SqlValue[] {
  let end = row.length
  while (end > 0 && row[end - 1] === null) end--
  return row.slice(0, end)
}

/** Rows held as objects, in the order given, as the export reads them: ids serve as keys. */
export function exportTablesOf(rows: ExportRowObjects, referencePersonId: RowKey | null): ExportTables {
  const tables = Object.fromEntries(
    EXPORT_TABLES.map((table) => {
      const { columns } = TABLE_READS[table]
      return [table, (rows[table] ?? []).map((row) => withoutTrailingNulls(columns.map((column) => row[column === 'stored_id' ? 'id' : column] ?? null)))]
    }),
  ) as unknown as Record<ExportTable, ExportRow[]>
  return { ...tables, referencePersonId }
}

/** What the export reads the tree through. */
export type ExportSource = Pick<TreeDb, 'query' | 'queryRows'>

/**
 * The SQL of one table's read, in the order the export walks it. Without `storedIds` the
 * persons come without their stored ids, which only a scope needs: in a large tree they
 * are a tenth of the text read.
 */
export function tableReadSql(table: ExportTable, storedIds = true): string {
  const { columns, keys, order } = TABLE_READS[table]
  const keyed: Readonly<Record<string, string>> = keys
  const values = columns.map((column) => (column === 'stored_id' && !storedIds ? 'NULL' : (keyed[column] ?? (column === 'id' ? OWN_KEY : `t.${column}`))))
  const ordered = order === null ? '' : ` ORDER BY ${order.split(', ').map((term) => `t.${term}`).join(', ')}`
  return `SELECT ${values.join(', ')} FROM ${table} AS t${ordered}`
}

/** Every table at once, and the reference person's key; fails with the first failing query. `storedIds`: as for `tableReadSql`. */
export async function readExportTables(db: ExportSource, storedIds = true): Promise<ExportTables> {
  const [reference, ...tables] = await Promise.all([
    db.query<{ value: number }>("SELECT t.rowid AS value FROM persons AS t WHERE t.id = (SELECT value FROM meta WHERE key = 'reference_person_id')"),
    ...EXPORT_TABLES.map((table): Promise<ExportRow[]> => db.queryRows<SqlValue[]>(tableReadSql(table, storedIds), [], { trimNulls: true })),
  ])
  const read = Object.fromEntries(EXPORT_TABLES.map((table, i) => [table, tables[i]])) as Record<ExportTable, ExportRow[]>
  return { ...read, referencePersonId: (reference as { value: number }[])[0]?.value ?? null }
}

/** A column value as text: a missing value reads as empty text. */
export function text(value: SqlValue | undefined): string {
  if (typeof value === 'string') return value
  return value === null || value === undefined ? '' : String(value)
}

/** A row's key as read (a rowid), or its id where rows were given as objects; an unset one reads as empty text. */
export type RowKey = number | string

export function rowKey(value: SqlValue | undefined): RowKey {
  return typeof value === 'number' ? value : text(value)
}

export function nonBlank(value: string): boolean {
  return value !== '' && /\S/.test(value)
}
