// How the syncable rows point at each other: plain references to one table, and
// typed ones whose target table follows from a type column.
import { ownValue } from '@/shell/lib/ownValue'
import type { Row } from '@/tree/sql'

/** The value of a `target_type` or `owner_type` column to the table it names. */
export const targetTables: Readonly<Record<string, string>> = {
  person: 'persons',
  name: 'names',
  fact: 'facts',
  relationship: 'relationships',
  parent_child: 'parent_child',
  source: 'sources',
  place: 'places',
  media: 'media',
}

export interface ReferenceRule {
  table: string
  column: string
  typeColumn?: string
  parent: string | Readonly<Record<string, string>>
}

const plain = (table: string, column: string, parent: string): ReferenceRule => ({ table, column, parent })
const typed = (table: string, column: string, typeColumn: string, parent: Readonly<Record<string, string>> = targetTables): ReferenceRule => ({
  table,
  column,
  typeColumn,
  parent,
})

export const referenceRules: readonly ReferenceRule[] = [
  plain('names', 'person_id', 'persons'),
  plain('relationships', 'person1_id', 'persons'),
  plain('relationships', 'person2_id', 'persons'),
  plain('parent_child', 'child_id', 'persons'),
  plain('parent_child', 'parent_id', 'persons'),
  plain('parent_child', 'relationship_id', 'relationships'),
  plain('places', 'parent_id', 'places'),
  plain('institutions', 'place_id', 'places'),
  typed('facts', 'owner_id', 'owner_type', { person: 'persons', relationship: 'relationships' }),
  plain('facts', 'place_id', 'places'),
  plain('facts', 'institution_id', 'institutions'),
  plain('facts', 'religion_id', 'religions'),
  plain('fact_participants', 'fact_id', 'facts'),
  plain('fact_participants', 'person_id', 'persons'),
  plain('person_religions', 'person_id', 'persons'),
  plain('person_religions', 'religion_id', 'religions'),
  plain('religions', 'parent_id', 'religions'),
  plain('citations', 'source_id', 'sources'),
  typed('citations', 'target_id', 'target_type'),
  plain('media_links', 'media_id', 'media'),
  typed('media_links', 'target_id', 'target_type'),
  typed('notes', 'target_id', 'target_type'),
  typed('links', 'target_id', 'target_type'),
  plain('links', 'image_media_id', 'media'),
  plain('todos', 'person_id', 'persons'),
  plain('group_members', 'group_id', 'groups'),
  plain('group_members', 'person_id', 'persons'),
  typed('extensions', 'target_id', 'target_type'),
  plain('not_duplicates', 'person_a', 'persons'),
  plain('not_duplicates', 'person_b', 'persons'),
]

/** The table the row points at through the rule, or null when it points nowhere. */
export function referencedTable(rule: ReferenceRule, row: Row): string | null {
  const value = row[rule.column]
  if (value === null || value === undefined || value === '') return null
  if (typeof rule.parent === 'string') return rule.parent
  return ownValue(rule.parent, String(row[rule.typeColumn ?? ''])) ?? null
}

/**
 * The type values under which the rule points at the table: empty for a plain rule
 * that does, null when the rule can never point there.
 */
export function referencingTypes(rule: ReferenceRule, table: string): string[] | null {
  if (typeof rule.parent === 'string') return rule.parent === table ? [] : null
  const types = Object.entries(rule.parent)
    .filter(([, parent]) => parent === table)
    .map(([type]) => type)
  return types.length > 0 ? types : null
}
