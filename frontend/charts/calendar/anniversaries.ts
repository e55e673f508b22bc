// The days of a year on which persons of the tree were born or died and couples
// married, with the years since. The calendar is a local view: every person is in it,
// living and protected ones too. Only exact full dates count.
import { displayName } from '@/records/names'
import type { TreeDb } from '@/tree/TreeDb'

export type AnniversaryKind = 'birth' | 'death' | 'marriage'

export interface AnniversaryEntry {
  kind: AnniversaryKind
  month: number
  day: number
  /** The year of the event itself. */
  year: number
  /** The year shown minus `year`. */
  years: number
  /** A marriage of a whole number of five years, 5 or more. */
  jubilee: boolean
  /** For a birth: no death, burial or cremation and not marked as deceased. */
  alive: boolean
  personId: string
  name: string
  partnerId: string | null
  partnerName: string
}

type Db = Pick<TreeDb, 'query'>

const fullDate = /^(\d{4})-(\d{2})-(\d{2})$/

/** The preferred name's columns of the person in `column`: the primary name first, then the lowest sort order. */
const preferredName = (alias: string, column: string) =>
  `LEFT JOIN names ${alias} ON ${alias}.id = (SELECT id FROM names WHERE person_id = ${column} ORDER BY is_primary DESC, sort_order, id LIMIT 1)`

const nameColumns = (alias: string) => `${alias}.given AS ${alias}_given, ${alias}.prefix AS ${alias}_prefix, ${alias}.surname AS ${alias}_surname, ${alias}.suffix AS ${alias}_suffix`

type NameRow = Record<string, string | null>

const nameOf = (row: NameRow, alias: string) =>
  displayName({ given: row[`${alias}_given`], prefix: row[`${alias}_prefix`], surname: row[`${alias}_surname`], suffix: row[`${alias}_suffix`] }) || '?'

/** Whether a marriage had ended before the year: the earliest death, divorce or annulment lies in an earlier year. */
const endedBefore = (date: string | null, year: number) => !!date && Number(date.slice(0, 4)) < year

/** The entries of year `year` for one month (1 to 12) or, without one, the whole year; none for a year that is not a number. */
export async function anniversaries(db: Db, year: number, month?: number): Promise<AnniversaryEntry[]> {
  if (!Number.isFinite(year)) return []
  // The shape "____-MM-__" (or "____-__-__"), tested by its parts: cheaper than LIKE over every birth and death of a large tree.
  const shape = month === undefined ? "substr(f.date1, 5, 1) = '-' AND substr(f.date1, 8, 1) = '-'" : 'substr(f.date1, 5, 4) = ?'
  const datePattern = `f.date_kind = 'exact' AND length(f.date1) = 10 AND ${shape}`
  const params = month === undefined ? [] : [`-${String(month).padStart(2, '0')}-`]
  type VitalRow = NameRow & { type: string; date1: string; person_id: string; living: number | null; ended: number }
  const vitalsOf = (type: 'BIRT' | 'DEAT') =>
    db.query<VitalRow>(
      `SELECT f.type, f.date1, p.id AS person_id, p.living, ${nameColumns('n')}, ` +
        "EXISTS (SELECT 1 FROM facts e WHERE e.owner_type = 'person' AND e.owner_id = p.id AND e.type IN ('DEAT', 'BURI', 'CREM')) AS ended " +
        `FROM facts f JOIN persons p ON p.id = f.owner_id ${preferredName('n', 'p.id')} ` +
        `WHERE f.owner_type = 'person' AND f.type = ? AND ${datePattern}`,
      [type, ...params],
    )
  const marriagesRead = db.query<NameRow & { date1: string; person1_id: string; person2_id: string; died: string | null; parted: string | null }>(
    `SELECT f.date1, r.person1_id, r.person2_id, ${nameColumns('a')}, ${nameColumns('b')}, ` +
      "(SELECT MIN(d.date1) FROM facts d WHERE d.owner_type = 'person' AND d.owner_id IN (r.person1_id, r.person2_id) AND d.type = 'DEAT' AND d.date1 <> '') AS died, " +
      "(SELECT MIN(d.date1) FROM facts d WHERE d.owner_type = 'relationship' AND d.owner_id = r.id AND d.type IN ('DIV', 'ANUL') AND d.date1 <> '') AS parted " +
      `FROM facts f JOIN relationships r ON r.id = f.owner_id ${preferredName('a', 'r.person1_id')} ${preferredName('b', 'r.person2_id')} ` +
      `WHERE f.owner_type = 'relationship' AND f.type = 'MARR' AND ${datePattern} AND r.person1_id IS NOT NULL AND r.person2_id IS NOT NULL`,
    params,
  )
  // Independent reads, sent together so the back end works on them at once.
  const [births, deaths, marriages] = await Promise.all([vitalsOf('BIRT'), vitalsOf('DEAT'), marriagesRead])
  const vitals = [...births, ...deaths]

  const entries: AnniversaryEntry[] = []
  const dated = (date1: string) => {
    const parts = fullDate.exec(date1)
    if (!parts) return null
    const eventYear = Number(parts[1])
    return eventYear > year ? null : { year: eventYear, month: Number(parts[2]), day: Number(parts[3]), years: year - eventYear }
  }
  for (const row of vitals) {
    const date = dated(row.date1)
    if (!date) continue
    const birth = row.type === 'BIRT'
    entries.push({
      kind: birth ? 'birth' : 'death',
      ...date,
      jubilee: false,
      alive: birth && !row.ended && row.living !== 0,
      personId: row.person_id,
      name: nameOf(row, 'n'),
      partnerId: null,
      partnerName: '',
    })
  }
  for (const row of marriages) {
    const date = dated(row.date1)
    if (!date || endedBefore(row.died, year) || endedBefore(row.parted, year)) continue
    entries.push({
      kind: 'marriage',
      ...date,
      jubilee: date.years > 0 && date.years % 5 === 0,
      alive: true,
      personId: row.person1_id,
      name: nameOf(row, 'a'),
      partnerId: row.person2_id,
      partnerName: nameOf(row, 'b'),
    })
  }
  const collator = new Intl.Collator()
  return entries.sort((a, b) => a.month - b.month || a.day - b.day || a.kind.localeCompare(b.kind) || collator.compare(a.name, b.name))
}

/** The entries on the date's own day of its year, at least one year back. */
export async function todaysAnniversaries(db: Db, date: Date): Promise<AnniversaryEntry[]> {
  const entries = await anniversaries(db, date.getFullYear(), date.getMonth() + 1)
  return entries.filter((entry) => entry.day === date.getDate() && entry.years > 0)
}
