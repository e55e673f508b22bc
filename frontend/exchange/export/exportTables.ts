// The tree as the export reads it: one query per table, every row held in memory.

import type { SqlValue } from '@/tree/sql'
import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'

export type ExportRow = Readonly<Record<string, SqlValue | undefined>>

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

export type ExportTables = Record<ExportTable, readonly ExportRow[]> & { referencePersonId: string | null }

/**
 * Reads one table as packed rows. The rank of the ordered walk travels with each
 * row, since the packing itself keeps no order. The ranks are sorted on row ids
 * alone, then joined to the rows: sorting whole rows costs several times as much.
 */
async function readTable(db: Pick<TreeDb, 'query'>, table: ExportTable): Promise<ExportRow[]> {
  const { columns, order } = TABLE_READS[table]
  const packed =
    order === null
      ? await queryPacked<SqlValue[]>(db, ['0', ...columns].join(', '), `FROM ${table}`)
      : await queryPacked<SqlValue[]>(
          db,
          ['o.export_rank', ...columns.map((column) => `t.${column}`)].join(', '),
          `FROM (SELECT rowid AS export_row, row_number() OVER (ORDER BY ${order}) AS export_rank FROM ${table}) o ` +
            `JOIN ${table} t ON t.rowid = o.export_row`,
        )
  if (order !== null) packed.sort((one, other) => (one[0] as number) - (other[0] as number))
  return packed.map((values) => {
    const row: Record<string, SqlValue> = {}
    for (let i = 0; i < columns.length; i++) row[columns[i]] = values[i + 1]
    return row
  })
}

/** Every table at once; fails with the first failing query. */
export async function readExportTables(db: Pick<TreeDb, 'query'>): Promise<ExportTables> {
  const [reference, ...tables] = await Promise.all([
    db.query<{ value: string }>("SELECT value FROM meta WHERE key = 'reference_person_id'"),
    ...EXPORT_TABLES.map((table) => readTable(db, table)),
  ])
  const read = Object.fromEntries(EXPORT_TABLES.map((table, i) => [table, tables[i]])) as Record<ExportTable, ExportRow[]>
  return { ...read, referencePersonId: (reference as { value: string }[])[0]?.value ?? null }
}

/** A column as text: a missing value reads as empty text. */
export function text(row: ExportRow | undefined, column: string): string {
  const value = row?.[column]
  if (typeof value === 'string') return value
  return value === null || value === undefined ? '' : String(value)
}

export function nonBlank(value: string): boolean {
  return /\S/.test(value)
}
