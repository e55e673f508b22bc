// The dated events of one life in date order: the person's own facts, the facts of
// the person's relationships and the births of the children, each with the person's
// age, plus the years of the life and the places and regions it touched.
import { dateDifference, genDateFromColumns, sortDate, type DateDifference, type GenDate } from '@/records/dates'
import type { Row } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'

export type TimelineItemKind = 'fact' | 'marriage' | 'childBirth'

export interface TimelineItem {
  kind: TimelineItemKind
  /** The subject for `fact` and `marriage`, the child for `childBirth`. */
  personId: string
  factId: string
  date: GenDate
  sortJdn: number | null
  year: number | null
  age: DateDifference | null
}

export interface TimelineData {
  items: TimelineItem[]
  birthYear: number | null
  deathYear: number | null
  fromYear: number | null
  toYear: number | null
  /** Place names of the own and relationship facts, in the order first met. */
  places: string[]
  /** Those names and the names of every place above them. */
  regions: string[]
}

interface FactRow extends Row {
  id: string
  type: string
  date_kind: string | null
  date1: string | null
  date2: string | null
  date_text: string | null
  place_name: string | null
}

const factColumns = 'f.id, f.type, f.date_kind, f.date1, f.date2, f.date_text, p.name AS place_name'

/** The Gregorian year of a Julian day number. */
export function yearOfJulianDay(jdn: number): number {
  const a = jdn + 32044
  const b = Math.floor((4 * a + 3) / 146097)
  const c = a - Math.floor((146097 * b) / 4)
  const d = Math.floor((4 * c + 3) / 1461)
  const e = c - Math.floor((1461 * d) / 4)
  const m = Math.floor((5 * e + 2) / 153)
  return 100 * b + d - 4800 + Math.floor(m / 10)
}

const yearOf = (date: GenDate): number | null => {
  const jdn = sortDate(date)
  return jdn === null ? null : yearOfJulianDay(jdn)
}

/** Every place of these names and all places above them; the walk visits each place once, so a stored cycle ends it. */
async function regionsOf(db: Pick<TreeDb, 'query'>, names: readonly string[]): Promise<string[]> {
  if (names.length === 0) return []
  const rows = await db.query<{ name: string }>(
    `WITH RECURSIVE up(id) AS (SELECT id FROM places WHERE name IN (${names.map(() => '?').join(', ')}) ` +
      'UNION SELECT places.parent_id FROM places JOIN up ON places.id = up.id WHERE places.parent_id IS NOT NULL) ' +
      'SELECT DISTINCT places.name FROM up JOIN places ON places.id = up.id',
    [...names],
  )
  return rows.map((row) => row.name)
}

/** The life of one person; a person without dated facts gives no items and no years. */
export async function buildTimeline(db: Pick<TreeDb, 'query'>, personId: string): Promise<TimelineData> {
  const ownFacts = await db.query<FactRow>(
    `SELECT ${factColumns} FROM facts f LEFT JOIN places p ON p.id = f.place_id WHERE f.owner_type = 'person' AND f.owner_id = ? ORDER BY f.sort_order`,
    [personId],
  )
  const relationships = await db.query<{ id: string }>('SELECT id FROM relationships WHERE person1_id = ? OR person2_id = ? ORDER BY sort_order, id', [
    personId,
    personId,
  ])
  const relationFacts: FactRow[] = []
  for (const relationship of relationships) {
    relationFacts.push(
      ...(await db.query<FactRow>(
        `SELECT ${factColumns} FROM facts f LEFT JOIN places p ON p.id = f.place_id WHERE f.owner_type = 'relationship' AND f.owner_id = ? ORDER BY f.rowid`,
        [relationship.id],
      )),
    )
  }
  const childBirths = await db.query<FactRow & { child_id: string }>(
    `SELECT ${factColumns}, pc.child_id FROM parent_child pc JOIN facts f ON f.owner_type = 'person' AND f.owner_id = pc.child_id AND f.type = 'BIRT' ` +
      'LEFT JOIN places p ON p.id = f.place_id WHERE pc.parent_id = ? ORDER BY pc.child_order, f.sort_order',
    [personId],
  )

  const birthRow = ownFacts.find((fact) => fact.type === 'BIRT')
  const deathRow = ownFacts.find((fact) => fact.type === 'DEAT')
  const birthDate = birthRow ? genDateFromColumns(birthRow) : null
  const places: string[] = []
  const items: TimelineItem[] = []
  const add = (kind: TimelineItemKind, fact: FactRow, subject: string) => {
    if (kind !== 'childBirth' && fact.place_name && !places.includes(fact.place_name)) places.push(fact.place_name)
    const date = genDateFromColumns(fact)
    if (date.kind === 'none') return
    const sortJdn = sortDate(date)
    items.push({
      kind,
      personId: subject,
      factId: fact.id,
      date,
      sortJdn,
      year: sortJdn === null ? null : yearOfJulianDay(sortJdn),
      age: birthDate ? dateDifference(birthDate, date) : null,
    })
  }
  for (const fact of ownFacts) add('fact', fact, personId)
  for (const fact of relationFacts) add('marriage', fact, personId)
  for (const fact of childBirths) add('childBirth', fact, fact.child_id)
  // A stable sort keeps the order of adding for equal keys; text dates go last.
  items.sort((a, b) => (a.sortJdn ?? Infinity) - (b.sortJdn ?? Infinity) || 0)

  const birthYear = birthDate ? yearOf(birthDate) : null
  const deathYear = deathRow ? yearOf(genDateFromColumns(deathRow)) : null
  const years = items.map((item) => item.year).filter((year): year is number => year !== null)
  const fromYear = birthYear ?? (years.length ? Math.min(...years) : null)
  const toYear = deathYear ?? (years.length ? Math.max(...years) : fromYear)
  return { items, birthYear, deathYear, fromYear, toYear, places, regions: await regionsOf(db, places) }
}
