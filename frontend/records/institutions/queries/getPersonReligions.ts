import type { TreeDb } from '@/tree/TreeDb'

export interface PersonReligionView {
  id: string
  religionId: string
  religionName: string
  fromYear: number | null
  toYear: number | null
  note: string | null
}

/** The person's religion periods by position; a period whose religion is gone is left out. */
export async function getPersonReligions(db: Pick<TreeDb, 'query'>, personId: string): Promise<PersonReligionView[]> {
  const rows = await db.query<{ id: string; religion_id: string; name: string; from_year: number | null; to_year: number | null; note: string | null }>(
    'SELECT pr.id, pr.religion_id, r.name, pr.from_year, pr.to_year, pr.note FROM person_religions pr JOIN religions r ON r.id = pr.religion_id ' +
      'WHERE pr.person_id = ? ORDER BY pr.sort_order, pr.id',
    [personId],
  )
  return rows.map((row) => ({
    id: row.id,
    religionId: row.religion_id,
    religionName: row.name,
    fromYear: row.from_year,
    toYear: row.to_year,
    note: row.note,
  }))
}
