// Display names and shielded marks of the persons a map list shows, one query each.
import { displayName } from '@/records/names'
import type { TreeDb } from '@/tree/TreeDb'

type Db = Pick<TreeDb, 'query'>

export async function shieldedPersonIds(db: Db, ids: readonly string[]): Promise<Set<string>> {
  if (ids.length === 0) return new Set()
  const rows = await db.query<{ id: string }>("SELECT id FROM persons WHERE privacy = 'shielded' AND id IN (SELECT value FROM json_each(?))", [JSON.stringify(ids)])
  return new Set(rows.map((row) => row.id))
}

/** The display name of each person from its primary name, else its first; none without names. */
export async function mapPersonNames(db: Db, ids: readonly string[]): Promise<Map<string, string>> {
  const names = new Map<string, string>()
  if (ids.length === 0) return names
  const rows = await db.query<{ person_id: string; given: string | null; prefix: string | null; surname: string | null; suffix: string | null }>(
    'SELECT person_id, given, prefix, surname, suffix FROM names WHERE person_id IN (SELECT value FROM json_each(?)) ORDER BY is_primary DESC, sort_order',
    [JSON.stringify(ids)],
  )
  for (const row of rows) if (!names.has(row.person_id)) names.set(row.person_id, displayName(row))
  return names
}

export interface PersonLabel {
  name: string
  shielded?: true
}

/** Name and shielded mark per person, for every id given. */
export async function personLabels(db: Db, ids: readonly string[]): Promise<Map<string, PersonLabel>> {
  const unique = [...new Set(ids)]
  const [names, shielded] = await Promise.all([mapPersonNames(db, unique), shieldedPersonIds(db, unique)])
  return new Map(unique.map((id) => [id, shielded.has(id) ? { name: names.get(id) ?? '', shielded: true } : { name: names.get(id) ?? '' }]))
}
