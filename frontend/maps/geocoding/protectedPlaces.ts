// Places that would tell something about protected persons if their names went online:
// those whose every placed fact belongs to a protected person or couple.
import { protectedPersonIds } from '@/records/privacy'
import type { TreeDb } from '@/tree/TreeDb'

const placedFacts = `SELECT id AS fact_id, place_id, owner_id AS person_id FROM facts
WHERE place_id IS NOT NULL AND owner_type = 'person'
UNION ALL
SELECT f.id, f.place_id, r.person1_id FROM facts f JOIN relationships r ON r.id = f.owner_id
WHERE f.place_id IS NOT NULL AND f.owner_type = 'relationship' AND r.person1_id IS NOT NULL
UNION ALL
SELECT f.id, f.place_id, r.person2_id FROM facts f JOIN relationships r ON r.id = f.owner_id
WHERE f.place_id IS NOT NULL AND f.owner_type = 'relationship' AND r.person2_id IS NOT NULL`

export async function protectedPlaceIds(db: Pick<TreeDb, 'query'>, now?: Date): Promise<Set<string>> {
  const protectedPersons = await protectedPersonIds(db, now ? { now } : {})
  const rows = await db.query<{ fact_id: string; place_id: string; person_id: string }>(placedFacts)
  // A fact of a couple is protected when either partner is.
  const protectedFacts = new Set(rows.filter((row) => protectedPersons.has(row.person_id)).map((row) => row.fact_id))
  const openPlaces = new Set(rows.filter((row) => !protectedFacts.has(row.fact_id)).map((row) => row.place_id))
  return new Set(rows.map((row) => row.place_id).filter((placeId) => !openPlaces.has(placeId)))
}
