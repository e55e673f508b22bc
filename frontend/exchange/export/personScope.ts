// Which persons a scope names: the whole tree, a group, or the ancestors or
// descendants of a person (the descendants with their partners).

import { groupMemberIds } from '@/records/groups/queries'
import { chunked, placeholderList } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'

export type PersonScope =
  | { kind: 'all' }
  | { kind: 'group'; groupId: string }
  | { kind: 'ancestors' | 'descendants'; personId: string; generations: number }

/** Person ids of the scope, the person first; null for the whole tree. */
export async function resolvePersonScope(db: Pick<TreeDb, 'query'>, scope: PersonScope): Promise<string[] | null> {
  if (scope.kind === 'all') return null
  if (scope.kind === 'group') return groupMemberIds(db, scope.groupId)
  const sql =
    scope.kind === 'ancestors'
      ? 'SELECT parent_id AS id FROM parent_child WHERE child_id IN '
      : 'SELECT child_id AS id FROM parent_child WHERE parent_id IN '
  const found = new Set([scope.personId])
  let frontier = [scope.personId]
  const limit = scope.generations > 0 ? scope.generations : Infinity
  for (let generation = 0; generation < limit && frontier.length > 0; generation++) {
    const next: string[] = []
    for (const slice of chunked(frontier)) {
      for (const { id } of await db.query<{ id: string }>(`${sql}(${placeholderList(slice.length)})`, slice)) {
        if (found.has(id)) continue
        found.add(id)
        next.push(id)
      }
    }
    frontier = next
  }
  if (scope.kind === 'descendants') {
    for (const slice of chunked([...found])) {
      const list = placeholderList(slice.length)
      const rows = await db.query<{ a: string | null; b: string | null }>(
        `SELECT person1_id AS a, person2_id AS b FROM relationships WHERE person1_id IN (${list}) OR person2_id IN (${list})`,
        [...slice, ...slice],
      )
      for (const { a, b } of rows) {
        if (a) found.add(a)
        if (b) found.add(b)
      }
    }
  }
  return [...found]
}
