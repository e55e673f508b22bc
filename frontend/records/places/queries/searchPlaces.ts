import { containsPattern, prefixPattern } from '@/tree/likePattern'
import type { TreeDb } from '@/tree/TreeDb'
import { placePaths } from './placePaths'

export interface PlaceHit {
  id: string
  name: string
  type: string | null
  parentId: string | null
  path: string
}

interface HitRow {
  id: string
  name: string
  type: string | null
  parent_id: string | null
  [column: string]: string | null
}

/** Places whose name holds the text (signs in it taken literally), those beginning with it first. */
export async function searchPlaces(db: Pick<TreeDb, 'query'>, text: string, limit = 20): Promise<PlaceHit[]> {
  const wanted = text.trim()
  const rows = await db.query<HitRow>(
    "SELECT id, name, type, parent_id FROM places WHERE name LIKE ? ESCAPE '\\' " +
      "ORDER BY name LIKE ? ESCAPE '\\' DESC, name COLLATE NOCASE, id LIMIT ?",
    [containsPattern(wanted), prefixPattern(wanted), limit],
  )
  const paths = await placePaths(
    db,
    rows.map((row) => row.id),
  )
  return rows.map((row) => ({ id: row.id, name: row.name, type: row.type, parentId: row.parent_id, path: paths.get(row.id) ?? row.name }))
}
