// Places, sources and institutions that nothing refers to, each list by name.
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export interface UnusedRecord {
  id: string
  name: string
}

export interface UnusedRecords {
  places: UnusedRecord[]
  sources: UnusedRecord[]
  institutions: UnusedRecord[]
}

export type UnusedKind = keyof UnusedRecords

export const unusedKinds: readonly UnusedKind[] = ['places', 'sources', 'institutions']

// A place is used by a fact, a place below it or an institution at it.
const unusedPlaces =
  'SELECT p.* FROM places p WHERE NOT EXISTS (SELECT 1 FROM facts f WHERE f.place_id = p.id) ' +
  'AND NOT EXISTS (SELECT 1 FROM places c WHERE c.parent_id = p.id) ' +
  'AND NOT EXISTS (SELECT 1 FROM institutions i WHERE i.place_id = p.id) ORDER BY p.name'
const unusedSources = 'SELECT s.* FROM sources s WHERE NOT EXISTS (SELECT 1 FROM citations c WHERE c.source_id = s.id) ORDER BY s.title'
const unusedInstitutions = 'SELECT i.* FROM institutions i WHERE NOT EXISTS (SELECT 1 FROM facts f WHERE f.institution_id = i.id) ORDER BY i.name'

/** The whole rows of the unused records, for the command that removes them. */
export async function unusedRows(db: Pick<TreeDb, 'query'>): Promise<Record<UnusedKind, Row[]>> {
  const [places, sources, institutions] = await Promise.all([unusedPlaces, unusedSources, unusedInstitutions].map((sql) => db.query(sql)))
  return { places, sources, institutions }
}

export async function findUnused(db: Pick<TreeDb, 'query'>): Promise<UnusedRecords> {
  const rows = await unusedRows(db)
  const named = (list: Row[], nameColumn: string) => list.map((row) => ({ id: String(row.id), name: String(row[nameColumn] ?? '') }))
  return { places: named(rows.places, 'name'), sources: named(rows.sources, 'title'), institutions: named(rows.institutions, 'name') }
}
