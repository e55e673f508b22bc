// The tree as the export reads it: each table's rows as arrays of their column
// values, held in memory. No object per row: a large tree has a million rows.

import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

/** A row's values: the row id (0 where the walk has no order), then the table's columns in the order listed below. */
export type ExportRow = readonly SqlValue[]

/** Each table's columns and the order the export walks its rows in. */
const TABLE_READS = {
  persons: { columns: ['id', 'sex', 'living', 'privacy', 'gedcom_xref', 'created_at', 'updated_at'], order: 'created_at, gedcom_xref, id' },
  names: {
    columns: ['id', 'person_id', 'type', 'is_primary', 'given', 'nickname', 'prefix', 'surname', 'suffix', 'patronymic', 'title'],
    order: 'person_id, sort_order',
  },
  relationships: {
    columns: ['id', 'type', 'person1_id', 'person2_id', 'certainty', 'sort_order', 'gedcom_xref', 'created_at', 'updated_at'],
    order: 'created_at, gedcom_xref, id',
  },
  parent_child: { columns: ['id', 'child_id', 'parent_id', 'relationship_id', 'certainty'], order: 'child_order' },
  facts: {
    columns: [
      'id', 'owner_type', 'owner_id', 'type', 'custom_type', 'date_kind', 'date1', 'date2', 'date_text', 'time', 'place_id',
      'address', 'postal_code', 'description', 'cause', 'age_text',
    ],
    order: 'sort_order, created_at',
  },
  fact_participants: { columns: ['id', 'fact_id', 'person_id', 'name_text', 'role', 'relation_text'], order: 'sort_order' },
  places: { columns: ['id', 'name', 'parent_id', 'type', 'latitude', 'longitude'], order: null },
  sources: {
    columns: ['id', 'title', 'author', 'publisher', 'abbreviation', 'repository', 'archive_ref', 'url', 'note', 'gedcom_xref'],
    order: 'created_at, gedcom_xref, id',
  },
  citations: { columns: ['id', 'source_id', 'target_type', 'target_id', 'page', 'date_kind', 'date1', 'quality', 'text'], order: 'sort_order' },
  media: { columns: ['id', 'file_name', 'original_name', 'mime', 'title', 'publish'], order: null },
  media_links: { columns: ['id', 'media_id', 'target_type', 'target_id'], order: 'sort_order' },
  notes: { columns: ['id', 'target_type', 'target_id', 'field', 'text'], order: 'sort_order, created_at' },
  links: { columns: ['id', 'target_type', 'target_id', 'url'], order: 'sort_order' },
  religions: { columns: ['id', 'name'], order: null },
  person_religions: { columns: ['id', 'person_id', 'religion_id', 'from_year', 'to_year'], order: 'sort_order' },
  extensions: { columns: ['id', 'target_type', 'target_id', 'tag', 'value', 'raw_lines'], order: 'sort_order' },
} as const satisfies Record<string, { columns: readonly string[]; order: string | null }>

export type ExportTable = keyof typeof TABLE_READS

export const EXPORT_TABLES = Object.keys(TABLE_READS) as ExportTable[]

type ColumnOf<T extends ExportTable> = (typeof TABLE_READS)[T]['columns'][number]

/** Where each column stands in a row of its table. */
export const COLUMN = Object.fromEntries(
  EXPORT_TABLES.map((table) => [table, Object.fromEntries(TABLE_READS[table].columns.map((column, i) => [column, i + 1]))]),
) as { readonly [T in ExportTable]: { readonly [C in ColumnOf<T>]: number } }

export type ExportTables = Record<ExportTable, readonly ExportRow[]> & { referencePersonId: string | null }

/** Rows as objects by column name, as an import model holds them. */
export type ExportRowObjects = Partial<Record<ExportTable, readonly Readonly<Record<string, SqlValue | undefined>>[]>>

/** Rows held as objects, in the order given, as the export reads them. */
export function exportTablesOf(rows: ExportRowObjects, referencePersonId: string | null): ExportTables {
  const tables = Object.fromEntries(
    EXPORT_TABLES.map((table) => {
      const { columns } = TABLE_READS[table]
      return [table, (rows[table] ?? []).map((row) => [0, ...columns.map((column) => row[column] ?? null)])]
    }),
  ) as unknown as Record<ExportTable, ExportRow[]>
  return { ...tables, referencePersonId }
}

/** What the export reads the tree through. */
export type ExportSource = Pick<TreeDb, 'query' | 'queryRows'>

/**
 * Reads one table. A table walked in order is read twice: its rows, and its row ids in
 * that order. Sorting only the ids is far cheaper than sorting whole rows, and both
 * reads are plain scans the page joins on the row id.
 */
async function readTable(db: ExportSource, table: ExportTable): Promise<ExportRow[]> {
  const { columns, order } = TABLE_READS[table]
  if (order === null) return db.queryRows<SqlValue[]>(`SELECT 0, ${columns.join(', ')} FROM ${table}`)
  const [rows, ranked] = await Promise.all([
    db.queryRows<SqlValue[]>(`SELECT rowid, ${columns.join(', ')} FROM ${table}`),
    db.queryRows<[number]>(`SELECT rowid FROM ${table} ORDER BY ${order}`),
  ])
  const byRowid = new Map<SqlValue, ExportRow>()
  for (const row of rows) byRowid.set(row[0], row)
  // The two reads are not one transaction: a row written between them is left out, as if read a moment earlier.
  const ordered: ExportRow[] = []
  for (const [rowid] of ranked) {
    const row = byRowid.get(rowid)
    if (row) ordered.push(row)
  }
  return ordered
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
