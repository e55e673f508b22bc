// The bearers of a surname: everyone with a name row (any name, not only the primary
// one) of that surname, with or without its prefix, in order of birth.
import { compareGenDates } from '@/records/dates'
import { chunked, placeholderList } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'
import type { ReportPerson } from '../view/reportPerson'
import { viewChunkSize } from '../view/viewQueries'

type Db = Pick<TreeDb, 'query'>

/** SQLite's lower() folds only A to Z: a stored accented capital is not found. */
export async function surnameHolders(db: Db, surname: string | undefined): Promise<string[]> {
  const wanted = (surname ?? '').trim().toLowerCase()
  if (wanted === '') return []
  const rows = await db.query<{ person_id: string }>(
    "SELECT DISTINCT person_id FROM names WHERE lower(surname) = ? OR lower(prefix || ' ' || surname) = ?",
    [wanted, wanted],
  )
  return rows.map((row) => row.person_id)
}

/** The other persons of the holders' relationships. */
export async function partnersOf(db: Db, personIds: readonly string[]): Promise<string[]> {
  const partners: string[] = []
  for (const part of chunked(personIds, viewChunkSize)) {
    const list = placeholderList(part.length)
    const rows = await db.query<{ person1_id: string | null; person2_id: string | null }>(
      `SELECT person1_id, person2_id FROM relationships WHERE person1_id IN (${list}) OR person2_id IN (${list})`,
      [...part, ...part],
    )
    for (const row of rows) partners.push(...[row.person1_id, row.person2_id].filter((id): id is string => id !== null))
  }
  return partners
}

const collator = new Intl.Collator()

/** Undated persons last, whatever their display; then by list name. */
export function byBirthThenName(a: ReportPerson, b: ReportPerson): number {
  return compareGenDates(a.birth, b.birth) || collator.compare(a.listName, b.listName)
}
