import { queryByIds } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'
import { pathAncestors, pathSeparator } from '../placeChain'

interface ChainRow {
  start: string
  name: string
  [column: string]: string
}

/** The path of each existing place: its name, then up to 12 ancestors, nearest first. */
export async function placePaths(db: Pick<TreeDb, 'query'>, ids: readonly string[]): Promise<Map<string, string>> {
  const names = new Map<string, string[]>()
  if (ids.length === 0) return new Map()
  const rows = await queryByIds<ChainRow>(
    db,
    [...new Set(ids)],
    (list) =>
      'WITH RECURSIVE chain(start, name, parent_id, depth) AS (' +
      `SELECT id, name, parent_id, 0 FROM places WHERE id IN (${list}) ` +
      'UNION ALL SELECT chain.start, places.name, places.parent_id, chain.depth + 1 FROM chain JOIN places ON places.id = chain.parent_id ' +
      'WHERE chain.depth < ?) SELECT start, name FROM chain ORDER BY start, depth',
    [],
    [pathAncestors],
  )
  for (const row of rows) {
    const list = names.get(row.start)
    if (list) list.push(row.name)
    else names.set(row.start, [row.name])
  }
  return new Map([...names].map(([id, parts]) => [id, parts.join(pathSeparator)]))
}
