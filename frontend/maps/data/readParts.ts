// The back end runs reads of one tree side by side on its readers, so a large map read is
// asked as a few parts at once. The parts are ranges of a place key, cut at place ids, so
// that each part walks only its own stretch of the place index; parts never overlap,
// together hold every key, and a grouping by the key is whole in one part.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

/** The place ids that begin the second and later part, ascending: fewer than `parts` - 1 when the tree has fewer places. */
export async function placePartBounds(db: Pick<TreeDb, 'queryRows'>, parts: number): Promise<string[]> {
  const cuts = Array.from({ length: parts - 1 }, (_, i) => i + 1)
  if (cuts.length === 0) return []
  // One scalar read per cut, in order: each walks the id index to its offset.
  const rows = await db.queryRows<[id: string | null]>(
    cuts.map(() => 'SELECT (SELECT id FROM places ORDER BY id LIMIT 1 OFFSET (SELECT COUNT(*) FROM places) * ? / ?)').join(' UNION ALL '),
    cuts.flatMap((cut) => [cut, parts]),
  )
  // A small tree gives the same id twice, or none: a part of nothing is not asked.
  return [...new Set(rows.flatMap(([id]) => (id === null ? [] : [id])))]
}

/** The condition on `column` for one of the parts `bounds` cut, with its parameters. */
export function partCondition(column: string, bounds: readonly string[], part: number): { sql: string; params: SqlValue[] } {
  const conditions: string[] = []
  const params: SqlValue[] = []
  if (part > 0) {
    conditions.push(`${column} >= ?`)
    params.push(bounds[part - 1])
  }
  if (part < bounds.length) {
    conditions.push(`${column} < ?`)
    params.push(bounds[part])
  }
  return { sql: conditions.length > 0 ? conditions.join(' AND ') : '1', params }
}

/** Runs `read` once per part that `bounds` cut, all at once. */
export async function inParts<T>(bounds: readonly string[], read: (part: number) => Promise<T[]>): Promise<T[]> {
  return (await Promise.all(Array.from({ length: bounds.length + 1 }, (_, part) => read(part)))).flat()
}
