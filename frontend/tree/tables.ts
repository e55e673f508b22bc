// What the writers of tree rows need to know per table: its key columns, which
// timestamps fill themselves, and which tables only the engine itself may write.

const identifierPattern = /^[a-z_][a-z0-9_]*$/

/** Gives the name back when it is safe to place in SQL text; throws otherwise. */
export function checkIdentifier(name: string): string {
  if (!identifierPattern.test(name)) throw new Error(`invalid identifier: ${name}`)
  return name
}

const compositeKeys: Record<string, readonly string[]> = {
  meta: ['key'],
  settings: ['key'],
  group_members: ['group_id', 'person_id'],
  not_duplicates: ['person_a', 'person_b'],
}

const idKey = ['id'] as const

/** The columns that identify one row of the table. */
export function keyColumns(table: string): readonly string[] {
  return compositeKeys[checkIdentifier(table)] ?? idKey
}

export interface TimestampColumns {
  created: boolean
  updated: boolean
}

const createdAndUpdated = new Set(['persons', 'relationships', 'facts', 'sources', 'notes'])
const createdOnly = new Set([
  'media',
  'todos',
  'groups',
  'validation_exceptions',
  'branches',
  'ai_runs',
  'ai_proposals',
  'ai_usage',
  'ai_note_marks',
])

/** Which of `created_at` and `updated_at` the command transaction fills for the table. */
export function timestampColumns(table: string): TimestampColumns {
  checkIdentifier(table)
  if (createdAndUpdated.has(table)) return { created: true, updated: true }
  if (createdOnly.has(table)) return { created: true, updated: false }
  return { created: false, updated: false }
}

/**
 * Tables that commands may not write: the log, its snapshots, the search index, AI
 * provenance and the person list's keys.
 */
export const protectedTables: ReadonlySet<string> = new Set(['changes', 'snapshots', 'search_index', 'ai_provenance', 'person_list_keys', 'person_date_keys', 'person_order_keys'])
