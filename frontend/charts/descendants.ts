import { queryByIds } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { TreeDb } from '@/tree/TreeDb'

type Db = Pick<TreeDb, 'query'>

export const descendantGenerations = 60

/** Each descendant's generation below the person: 1 for a child, the nearest line counting. */
export type DescendantDepths = Map<string, number>

/** The children of the persons through any kind of parent link, one read per part of the ids. */
async function childIdsOf(db: Db, parentIds: readonly string[]): Promise<string[]> {
  const rows = await queryByIds<{ child_id: string }>(db, parentIds, (list) => `SELECT child_id FROM parent_child WHERE parent_id IN (${list})`)
  return rows.map((row) => row.child_id)
}

/**
 * Lowers `depths` from the starts on: generation by generation, the children of the
 * persons settled at that generation are read once, and a child gets the generation
 * below unless it already holds one as near. Every person is read at most once per
 * generation it is lowered to, so the walk stays linear and ends at a circle; the
 * root is never a descendant of itself. `depths` must already hold each start
 * except the root (at 0).
 */
async function deepenDescendants(
  db: Db,
  rootId: string,
  depths: DescendantDepths,
  starts: ReadonlyMap<string, number>,
  maxGenerations = descendantGenerations,
): Promise<void> {
  const levels: string[][] = []
  for (const [id, depth] of starts) (levels[depth] ??= []).push(id)
  for (let depth = 0; depth < maxGenerations; depth++) {
    // A person lowered again after it was queued waits for its nearer generation.
    const settled = [...new Set(levels[depth] ?? [])].filter((id) => (id === rootId ? depth === 0 : depths.get(id) === depth))
    if (settled.length === 0) continue
    for (const child of await childIdsOf(db, settled)) {
      if (child === rootId) continue
      const known = depths.get(child)
      if (known !== undefined && known <= depth + 1) continue
      depths.set(child, depth + 1)
      ;(levels[depth + 1] ??= []).push(child)
    }
  }
}

// The database walks the links itself: a generation per step, each person at most once
// per generation it is reached at (so the work stays within the generations times the
// links, also on links in a circle), its nearest generation kept.
const descendantsBelow = `FROM (
  WITH RECURSIVE below(id, depth) AS (
    SELECT ?, 0
    UNION
    SELECT pc.child_id, below.depth + 1 FROM below JOIN parent_child pc ON pc.parent_id = below.id WHERE below.depth < ?
  )
  SELECT id, MIN(depth) AS depth FROM below WHERE id <> ? GROUP BY id
)`

/**
 * Everyone descending from the person through any kind of parent link, with their
 * generations, in one read: a tree's oldest father has nearly everyone below him.
 */
export async function descendantDepths(db: Db, personId: string, maxGenerations = descendantGenerations): Promise<DescendantDepths> {
  return new Map(await queryPacked<[string, number]>(db, 'id, depth', descendantsBelow, [personId, maxGenerations, personId]))
}

/**
 * The descendants of a depth map as a set, read through the map: a copy of a hundred
 * thousand ids costs more than the rest of an edit's update.
 */
class DescendantIds implements ReadonlySet<string> {
  constructor(private readonly depths: ReadonlyMap<string, number>) {}
  get size(): number {
    return this.depths.size
  }
  has(id: string): boolean {
    return this.depths.has(id)
  }
  keys(): SetIterator<string> {
    return this.depths.keys()
  }
  values(): SetIterator<string> {
    return this.depths.keys()
  }
  *entries(): SetIterator<[string, string]> {
    for (const id of this.depths.keys()) yield [id, id]
  }
  forEach(visit: (value: string, key: string, set: ReadonlySet<string>) => void): void {
    for (const id of this.depths.keys()) visit(id, id, this)
  }
  [Symbol.iterator](): SetIterator<string> {
    return this.depths.keys()
  }
}

export function descendantIds(depths: ReadonlyMap<string, number>): ReadonlySet<string> {
  return new DescendantIds(depths)
}

/** Everyone descending from the person through any kind of parent link, the person excluded (links in a circle lead back to it). */
export async function descendantSet(db: Db, personId: string, maxGenerations = descendantGenerations): Promise<Set<string>> {
  return new Set((await descendantDepths(db, personId, maxGenerations)).keys())
}

/**
 * The depths after parent links changed: `touched` holds the children of every link
 * written (old and new values) and the persons whose rows were written. Those of them
 * that were descendants, with everything below them, are taken out and found again
 * from their parents that stayed; touched persons that were not descendants may join
 * the same way. The work follows the size of that part of the tree, not of the tree.
 */
export async function updateDescendantDepths(
  db: Db,
  rootId: string,
  before: ReadonlyMap<string, number>,
  touched: Iterable<string>,
  maxGenerations = descendantGenerations,
): Promise<DescendantDepths> {
  const touchedIds = [...new Set(touched)].filter((id) => id !== rootId)
  const region = new Set(touchedIds.filter((id) => before.has(id)))
  for (let frontier = [...region]; frontier.length > 0; ) {
    const next: string[] = []
    for (const child of await childIdsOf(db, frontier)) {
      if (before.has(child) && !region.has(child)) {
        region.add(child)
        next.push(child)
      }
    }
    frontier = next
  }
  const depths: DescendantDepths = new Map(before)
  for (const id of region) depths.delete(id)
  const candidates = [...new Set([...region, ...touchedIds])]
  const parents = await queryByIds<{ child_id: string; parent_id: string }>(
    db,
    candidates,
    (list) => `SELECT child_id, parent_id FROM parent_child WHERE child_id IN (${list})`,
  )
  const starts = new Map<string, number>()
  for (const { child_id: child, parent_id: parent } of parents) {
    const parentDepth = parent === rootId ? 0 : depths.get(parent)
    if (parentDepth === undefined || parentDepth >= maxGenerations) continue
    const known = starts.get(child) ?? depths.get(child)
    if (known === undefined || known > parentDepth + 1) {
      starts.set(child, parentDepth + 1)
      depths.set(child, parentDepth + 1)
    }
  }
  await deepenDescendants(db, rootId, depths, starts, maxGenerations)
  return depths
}
