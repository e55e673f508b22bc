// The tree as the export reads it: each table's rows as arrays of their column
// values, held in memory. No object per row: a large tree has a million rows.

import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

/** A row's values: the table's columns in the order listed below. */
export type ExportRow = readonly SqlValue[]

/**
 * Each table's columns and the order the export walks its rows in. Every order is
 * total, so a read gives the same rows in the same order each time. Tables the
 * export only takes per owner or target are ordered by that first: their index is
 * walked instead of the whole table sorted, and each group keeps its own order.
 */
const TABLE_READS = {
  persons: { columns: ['id', 'sex', 'living', 'privacy', 'gedcom_xref', 'created_at', 'updated_at'], order: 'created_at, gedcom_xref, id' },
  names: {
    columns: ['id', 'person_id', 'type', 'is_primary', 'given', 'nickname', 'prefix', 'surname', 'suffix', 'patronymic', 'title'],
    order: 'person_id, sort_order, is_primary DESC, id',
  },
  relationships: {
    columns: ['id', 'type', 'person1_id', 'person2_id', 'certainty', 'sort_order', 'gedcom_xref', 'created_at', 'updated_at'],
    order: 'created_at, gedcom_xref, id',
  },
  parent_child: { columns: ['id', 'child_id', 'parent_id', 'relationship_id', 'certainty'], order: 'child_order, rowid' },
  facts: {
    columns: [
      'id', 'owner_type', 'owner_id', 'type', 'custom_type', 'date_kind', 'date1', 'date2', 'date_text', 'time', 'place_id',
      'address', 'postal_code', 'description', 'cause', 'age_text',
    ],
    order: 'owner_type, owner_id, sort_order, created_at, type, id',
  },
  fact_participants: { columns: ['id', 'fact_id', 'person_id', 'name_text', 'role', 'relation_text'], order: 'fact_id, sort_order, rowid' },
  places: { columns: ['id', 'name', 'parent_id', 'type', 'latitude', 'longitude'], order: null },
  sources: {
    columns: ['id', 'title', 'author', 'publisher', 'abbreviation', 'repository', 'archive_ref', 'url', 'note', 'gedcom_xref'],
    order: 'created_at, gedcom_xref, id',
  },
  citations: {
    columns: ['id', 'source_id', 'target_type', 'target_id', 'page', 'date_kind', 'date1', 'quality', 'text'],
    order: 'target_type, target_id, sort_order, rowid',
  },
  media: { columns: ['id', 'file_name', 'original_name', 'mime', 'title', 'publish'], order: null },
  media_links: { columns: ['id', 'media_id', 'target_type', 'target_id'], order: 'target_type, target_id, sort_order, rowid' },
  notes: { columns: ['id', 'target_type', 'target_id', 'field', 'text'], order: 'target_type, target_id, sort_order, created_at, rowid' },
  links: { columns: ['id', 'target_type', 'target_id', 'url'], order: 'target_type, target_id, sort_order, rowid' },
  religions: { columns: ['id', 'name'], order: null },
  person_religions: { columns: ['id', 'person_id', 'religion_id', 'from_year', 'to_year'], order: 'person_id, sort_order, rowid' },
  // Walked whole as well: the records of the tree as a whole keep their order among all rows.
  extensions: { columns: ['id', 'target_type', 'target_id', 'tag', 'value', 'raw_lines'], order: 'sort_order, rowid' },
} as const satisfies Record<string, { columns: readonly string[]; order: string | null }>

export type ExportTable = keyof typeof TABLE_READS

export const EXPORT_TABLES = Object.keys(TABLE_READS) as ExportTable[]

type ColumnOf<T extends ExportTable> = (typeof TABLE_READS)[T]['columns'][number]

/** Where each column stands in a row of its table. */
export const COLUMN = Object.fromEntries(
  EXPORT_TABLES.map((table) => [table, Object.fromEntries(TABLE_READS[table].columns.map((column, i) => [column, i]))]),
) as { readonly [T in ExportTable]: { readonly [C in ColumnOf<T>]: number } }

export type ExportTables = Record<ExportTable, readonly ExportRow[]> & { referencePersonId: string | null }

/** Rows as objects by column name, as an import model holds them. */
export type ExportRowObjects = Partial<Record<ExportTable, readonly Readonly<Record<string, SqlValue | undefined>>[]>>

/** Rows held as objects, in the order given, as the export reads them. */
export function exportTablesOf(rows: ExportRowObjects, referencePersonId: string | null): ExportTables {
  const tables = Object.fromEntries(
    EXPORT_TABLES.map((table) => {
      const { columns } = TABLE_READS[table]
      return [table, (rows[table] ?? []).map((row) => columns.map((column) => row[column] ?? null))]
    }),
  ) as unknown as Record<ExportTable, ExportRow[]>
  return { ...tables, referencePersonId }
}

/** What the export reads the tree through. */
export type ExportSource = Pick<TreeDb, 'query' | 'queryRows'>

/** One table, in the order the export walks it. */
function readTable(db: ExportSource, table: ExportTable): Promise<ExportRow[]> {
  const { columns, order } = TABLE_READS[table]
  return db.queryRows<SqlValue[]>(`SELECT ${columns.join(', ')} FROM ${table}${order === null ? '' : ` ORDER BY ${order}`}`)
}

/** Every table at once; fails with the first failing query. */
export async function readExportTables(db: ExportSource): Promise<ExportTables> {
  const [reference, ...tables] = await Promise.all([
    db.query<{ value: string }>("SELECT value FROM meta WHERE key = 'reference_person_id'"),
    ...EXPORT_TABLES.map((table) => readTable(db, table)),
  ])
  const read = Object.fromEntries(EXPORT_TABLES.map((table, i) => [table, tables[i]])) as Record<ExportTable, ExportRow[]>
  return { ...read, referencePersonId: (reference as { value: string }[])[0]?.value ?? null }
}

/** A column value as text: a missing value reads as empty text. */
export function text(value: SqlValue | undefined): string {
  if (typeof value === 'string') return value
  return value === null || value === undefined ? '' : String(value)
}

export function nonBlank(value: string): boolean {
  return value !== '' && /\S/.test(value)
}
