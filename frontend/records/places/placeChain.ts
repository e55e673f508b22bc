// Walking up the parent chain of places. Every walk is bounded: paths by their depth,
// the ancestor test by visiting each place once, so even a stored cycle ends it.
import type { TreeDb } from '@/tree/TreeDb'

/** A path holds the place and at most this many ancestors. */
export const pathAncestors = 12

export const pathSeparator = ', '

export interface PlaceLink {
  name: string
  parentId: string | null
}

/** The path of each place from a map of all places, without reading the tree. */
export function pathsFromLinks(places: ReadonlyMap<string, PlaceLink>): Map<string, string> {
  const paths = new Map<string, string>()
  for (const [id, place] of places) {
    const names = [place.name]
    let parent = place.parentId
    while (parent !== null && names.length <= pathAncestors) {
      const above = places.get(parent)
      if (!above) break
      names.push(above.name)
      parent = above.parentId
    }
    paths.set(id, names.join(pathSeparator))
  }
  return paths
}

/** Whether `ancestorId` is the place itself or lies anywhere above it. One read. */
export async function isSelfOrAncestor(db: Pick<TreeDb, 'query'>, placeId: string, ancestorId: string): Promise<boolean> {
  const rows = await db.query(
    'WITH RECURSIVE up(id) AS (SELECT ? UNION SELECT places.parent_id FROM places JOIN up ON places.id = up.id WHERE places.parent_id IS NOT NULL) ' +
      'SELECT 1 FROM up WHERE id = ? LIMIT 1',
    [placeId, ancestorId],
  )
  return rows.length > 0
}
