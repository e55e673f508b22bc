// What find and replace would change: read one column whole, run the pattern in the page.
import type { TreeDb } from '@/tree/TreeDb'
import { replaceTarget, type ReplaceField } from '../replaceFields'
import { replaceAll, replacePattern, type MatchOptions } from '../replacePattern'

export interface ReplaceOptions extends MatchOptions {
  field: ReplaceField
  find: string
  replace: string
}

export interface ReplacePreviewRow {
  table: string
  column: string
  id: string
  before: string
  after: string
}

export interface FieldValue {
  id: string
  value: string
}

/** Every non-empty value of the field, in the order the database gives them. */
export async function readFieldValues(db: Pick<TreeDb, 'query'>, field: ReplaceField): Promise<FieldValue[]> {
  const { table, column } = replaceTarget(field)
  const rows = await db.query<{ id: string; v: string }>(`SELECT id, ${column} AS v FROM ${table} WHERE ${column} IS NOT NULL AND ${column} <> ''`)
  return rows.map((row) => ({ id: String(row.id), value: String(row.v) }))
}

/** The values of the field that the options change, with their new text. */
export function previewOf(values: readonly FieldValue[], options: ReplaceOptions): ReplacePreviewRow[] {
  const { table, column } = replaceTarget(options.field)
  const pattern = replacePattern(options.find, options)
  if (!pattern) return []
  const rows: ReplacePreviewRow[] = []
  for (const { id, value } of values) {
    const after = replaceAll(value, pattern, options.replace)
    if (after !== value) rows.push({ table, column, id, before: value, after })
  }
  return rows
}

export async function findReplacePreview(db: Pick<TreeDb, 'query'>, options: ReplaceOptions): Promise<ReplacePreviewRow[]> {
  if (options.find === '') return []
  return previewOf(await readFieldValues(db, options.field), options)
}
