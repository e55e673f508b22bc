// A person of the tree as an archive search: the primary name and a period around the
// person's life. A protected person gives nothing: the user must type a search.
import { protectedPersonIds } from '@/records/privacy'
import type { TreeDb } from '@/tree/TreeDb'
import type { ArchiveQuery } from '../archiveQuery'

export interface ArchivePersonSeed {
  protected: boolean
  query: ArchiveQuery
  /** Offered as a hint for the place field; never sent by itself. */
  birthPlace: string | null
}

type NameRow = {
  given: string | null
  prefix: string | null
  surname: string | null
}

type VitalRow = {
  type: string
  date1: string | null
  place: string | null
}

const span = 100

function yearOf(date1: string | null): number | null {
  const match = date1 ? /^\d{3,4}/.exec(date1) : null
  return match ? Number(match[0]) : null
}

function firstYear(facts: readonly VitalRow[], types: readonly string[]): number | null {
  for (const fact of facts) {
    const year = types.includes(fact.type) ? yearOf(fact.date1) : null
    if (year !== null) return year
  }
  return null
}

export async function archiveQueryForPerson(db: Pick<TreeDb, 'query'>, personId: string, now: Date = new Date()): Promise<ArchivePersonSeed> {
  if ((await protectedPersonIds(db, { now })).has(personId)) {
    return { protected: true, query: { name: '', yearFrom: null, yearTo: null }, birthPlace: null }
  }
  const [name] = await db.query<NameRow>('SELECT given, prefix, surname FROM names WHERE person_id = ? ORDER BY is_primary DESC, sort_order LIMIT 1', [
    personId,
  ])
  const facts = await db.query<VitalRow>(
    "SELECT f.type, f.date1, p.name AS place FROM facts f LEFT JOIN places p ON p.id = f.place_id WHERE f.owner_type = 'person' AND f.owner_id = ? " +
      "AND f.type IN ('BIRT', 'BAPM', 'CHR', 'DEAT', 'BURI') ORDER BY f.sort_order",
    [personId],
  )
  const born = firstYear(facts, ['BIRT']) ?? firstYear(facts, ['BAPM', 'CHR'])
  const died = firstYear(facts, ['DEAT', 'BURI'])
  const parts = name ? [name.given, name.prefix, name.surname].map((part) => part?.trim() ?? '') : []
  return {
    protected: false,
    query: {
      name: parts.filter(Boolean).join(' '),
      yearFrom: born ?? (died === null ? null : died - span),
      yearTo: died ?? (born === null ? null : born + span),
    },
    birthPlace: facts.find((fact) => fact.type === 'BIRT' && fact.place)?.place ?? null,
  }
}
