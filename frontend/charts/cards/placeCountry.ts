// Places on cards may carry their country in brackets: Leiden (Nederland).
import { chunked, placeholderList } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'

const placeChunk = 400
const trailingBracket = /^(.*?)\s*\(([^()]*)\)\s*$/

/** A bracket the name already has wins over the country; with `show` off every bracket is dropped. */
export function placeWithCountry(text: string, country: string | null, show: boolean): string {
  const bracket = trailingBracket.exec(text)
  const base = bracket ? bracket[1]!.trim() : text.trim()
  const addition = bracket ? bracket[2]!.trim() : (country ?? '')
  return show && addition && addition !== base ? `${base} (${addition})` : base
}

/** The nearest place of type country above each place, at most 12 levels up; the place itself never counts. */
export async function countryOfPlaces(db: Pick<TreeDb, 'query'>, placeIds: Iterable<string>): Promise<Map<string, string>> {
  const countries = new Map<string, string>()
  for (const part of chunked([...new Set(placeIds)], placeChunk)) {
    const rows = await db.query<{ root_id: string; name: string }>(
      'WITH RECURSIVE chain(root_id, id, name, type, parent_id, depth) AS (' +
        `SELECT id, id, name, type, parent_id, 0 FROM places WHERE id IN (${placeholderList(part.length)})` +
        ' UNION ALL SELECT c.root_id, p.id, p.name, p.type, p.parent_id, c.depth + 1' +
        ' FROM chain c JOIN places p ON p.id = c.parent_id WHERE c.depth < 12)' +
        " SELECT root_id, name FROM chain WHERE type = 'country' AND depth > 0 ORDER BY root_id, depth",
      part,
    )
    for (const row of rows) if (!countries.has(row.root_id)) countries.set(row.root_id, row.name)
  }
  return countries
}
