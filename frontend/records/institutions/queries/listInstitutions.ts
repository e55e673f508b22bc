import { placePaths } from '@/records/places/queries/placePaths'
import type { TreeDb } from '@/tree/TreeDb'

export interface InstitutionView {
  id: string
  name: string
  kind: string
  denomination: string | null
  placeId: string | null
  placePath: string | null
  fromYear: number | null
  toYear: number | null
  note: string | null
}

interface InstitutionRow {
  id: string
  name: string
  kind: string
  denomination: string | null
  place_id: string | null
  from_year: number | null
  to_year: number | null
  note: string | null
  [column: string]: string | number | null
}

/** Every institution by name, with the path of its place. */
export async function listInstitutions(db: Pick<TreeDb, 'query'>): Promise<InstitutionView[]> {
  const rows = await db.query<InstitutionRow>(
    'SELECT id, name, kind, denomination, place_id, from_year, to_year, note FROM institutions ORDER BY name COLLATE NOCASE, id',
  )
  const paths = await placePaths(
    db,
    rows.flatMap((row) => (row.place_id ? [row.place_id] : [])),
  )
  return rows.map((row) => ({
    id: row.id,
    name: row.name,
    kind: row.kind,
    denomination: row.denomination,
    placeId: row.place_id,
    placePath: (row.place_id && paths.get(row.place_id)) || null,
    fromYear: row.from_year,
    toYear: row.to_year,
    note: row.note,
  }))
}
