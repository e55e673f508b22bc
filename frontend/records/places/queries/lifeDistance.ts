// How far a person's life reached: from the first place with coordinates among birth
// and baptism to the first among death, burial and cremation, as the crow flies.
import type { TreeDb } from '@/tree/TreeDb'

export interface LifeDistance {
  from: string
  to: string
  km: number
}

const startTags = ['BIRT', 'BAPM', 'CHR']
const endTags = ['DEAT', 'BURI', 'CREM']
const earthRadiusKm = 6371.0088

/** Great-circle distance between two points in degrees. */
export function greatCircleKm(lat1: number, lon1: number, lat2: number, lon2: number): number {
  const rad = Math.PI / 180
  const dLat = (lat2 - lat1) * rad
  const dLon = (lon2 - lon1) * rad
  const a = Math.sin(dLat / 2) ** 2 + Math.cos(lat1 * rad) * Math.cos(lat2 * rad) * Math.sin(dLon / 2) ** 2
  return 2 * earthRadiusKm * Math.asin(Math.min(1, Math.sqrt(a)))
}

export async function lifeDistance(db: Pick<TreeDb, 'query'>, personId: string): Promise<LifeDistance | null> {
  const tags = [...startTags, ...endTags]
  const rows = await db.query<{ type: string; name: string; latitude: number; longitude: number }>(
    'SELECT f.type, p.name, p.latitude, p.longitude FROM facts f JOIN places p ON p.id = f.place_id ' +
      `WHERE f.owner_type = 'person' AND f.owner_id = ? AND f.type IN (${tags.map(() => '?').join(', ')}) ` +
      'AND p.latitude IS NOT NULL AND p.longitude IS NOT NULL ORDER BY f.sort_order, f.created_at',
    [personId, ...tags],
  )
  const firstOf = (group: string[]) => {
    for (const tag of group) {
      const row = rows.find((candidate) => candidate.type === tag)
      if (row) return row
    }
    return undefined
  }
  const start = firstOf(startTags)
  const end = firstOf(endTags)
  if (!start || !end) return null
  return { from: start.name, to: end.name, km: greatCircleKm(start.latitude, start.longitude, end.latitude, end.longitude) }
}
