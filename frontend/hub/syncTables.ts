// Which rows travel to a hub, in which order they are written, and how they refer
// to each other.
import type { Row } from '@/tree/sql'

/** The tables whose rows travel, parents before the rows that point at them. */
export const syncTables: readonly string[] = [
  'settings',
  'religions',
  'name_variants',
  'places',
  'institutions',
  'persons',
  'names',
  'relationships',
  'parent_child',
  'sources',
  'facts',
  'fact_participants',
  'person_religions',
  'citations',
  'media',
  'media_links',
  'notes',
  'links',
  'todos',
  'groups',
  'group_members',
  'extensions',
  'validation_exceptions',
  'not_duplicates',
]

/** Pure link rows with a two-column key. */
export const linkTables: readonly string[] = ['group_members', 'not_duplicates']

const syncable = new Set(syncTables)
const travellingSettings = new Set(['rules', 'privacy_rules'])
// Built-in rows are seeded into every tree, so only the user's own travel.
const withBuiltins = new Set(['religions', 'name_variants'])

/** Whether the row travels to the hub; `row` is the full row (before it, for a delete). */
export function isSyncable(table: string, row: Row | null): boolean {
  if (!syncable.has(table)) return false
  if (table === 'settings') return row !== null && travellingSettings.has(String(row.key))
  if (withBuiltins.has(table)) return row?.is_builtin !== 1
  return true
}
