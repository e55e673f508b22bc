// What an import would write: rows per tree table, in the order they are written,
// with the warnings, the unknown data and a line accounting.

import type { GedcomVersion } from '../gedcom'
import type { PackedRows } from './packedRows'

/** Write order: every row refers only to rows of earlier tables or of its own table. */
export const IMPORT_TABLES = [
  'persons',
  'names',
  'places',
  'religions',
  'person_religions',
  'sources',
  'media',
  'relationships',
  'parent_child',
  'facts',
  'fact_participants',
  'citations',
  'notes',
  'media_links',
  'todos',
  'links',
  'extensions',
] as const

export type ImportTable = (typeof IMPORT_TABLES)[number]

/** Only the columns the import fills; the others take their defaults. */
export type ImportRow = Record<string, string | number | null>

export type ImportRows = Record<ImportTable, ImportRow[]>

export function emptyImportRows(): ImportRows {
  return Object.fromEntries(IMPORT_TABLES.map((table) => [table, []])) as unknown as ImportRows
}

export interface ImportWarning {
  code: string
  /** A Dutch text made by the import itself. */
  message: string
  /** Absent for warnings of converted files, which have no lines of their own. */
  line?: number
  /** What the message names (a pointer, a count, a path), for the text in the interface language. */
  values?: WarningValues
  /** The catalogue text when it is not the code's own: one code can have two texts. */
  textKey?: string
}

export type WarningValues = Readonly<Record<string, string | number>>

export interface UnknownTag {
  count: number
  line: number
}

export interface ImportStats {
  persons: number
  families: number
  sources: number
  notes: number
  noteRecords: number
  media: number
  places: number
  facts: number
}

/** `mapped` + `extensions` + `skipped` = `total`, the non-blank lines of the file. */
export interface LineAccounting {
  total: number
  mapped: number
  extensions: number
  skipped: number
}

export interface MediaRef {
  mediaId: string
  /** As written in the file; never opened here. */
  path: string
  line: number
}

export interface ImportModel {
  rows: ImportRows
  /** The rows packed to wait for the commit (`ImportOptions.packRows`); `rows` is then empty. */
  packed?: PackedRows
  warnings: ImportWarning[]
  /** Keyed by target type and tag (person/RESN), in order of first occurrence. */
  unknownTags: Map<string, UnknownTag>
  stats: ImportStats
  accounting: LineAccounting
  referencePersonId: string | null
  mediaRefs: MediaRef[]
  version: GedcomVersion
}

export interface ImportOptions {
  /** Put into `created_at` and `updated_at` of rows that get no time from the file. */
  now?: string
  /** Record ids; the tree's own generator unless a caller needs another. */
  newId?: () => string
  /** The rows are packed as they are made, for a model that waits for its commit: `packed` holds them and `rows` stays empty. */
  packRows?: boolean
}

export type TargetType =
  | 'person'
  | 'name'
  | 'fact'
  | 'fact_participant'
  | 'relationship'
  | 'source'
  | 'citation'
  | 'media'
  | 'media_link'
  | 'note'
  | 'repository'
  | 'person_religion'
  | 'tree'

export interface Target {
  type: TargetType
  id: string
}

export const TREE_TARGET: Target = Object.freeze({ type: 'tree', id: '' })
