// The days of a year on which persons of the tree were born or died and couples
// married, with the years since. The calendar is a local view: every person is in it,
// living and protected ones too. Only exact full dates count.
import { displayName } from '@/records/names'
import { queryPacked } from '@/tree/packedRows'
import type { SqlValue } from '@/tree/sql'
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

type Db = Pick<TreeDb, 'query'> & Partial<Pick<TreeDb, 'queryRows'>>

/** The kinds in alphabetical order, without a locale comparison for each pair of entries. */
const kindOrder: Record<AnniversaryKind, number> = { birth: 0, death: 1, marriage: 2 }

const fullDate = /^(\d{4})-(\d{2})-(\d{2})$/

/**
 * The preferred name of the person in `column`: the primary name first, then the lowest sort order.
 * Picked by rowid, which the pick index holds: one lookup per row fewer than through the text id.
 */
const preferredName = (alias: string, column: string) =>
  `LEFT JOIN names ${alias} ON ${alias}.rowid = (SELECT rowid FROM names WHERE person_id = ${column} ORDER BY is_primary DESC, sort_order, id LIMIT 1)`

const nameColumns = (alias: string) => `${alias}.given, ${alias}.prefix, ${alias}.surname, ${alias}.suffix`

type NameParts = [given: string | null, prefix: string | null, surname: string | null, suffix: string | null]

const nameOf = (given: string | null, prefix: string | null, surname: string | null, suffix: string | null) => displayName({ given, prefix, surname, suffix }) || '?'

/** Whether a marriage had ended before the year: the earliest death, divorce or annulment lies in an earlier year. */
const endedBefore = (date: string | null, year: number) => !!date && Number(date.slice(0, 4)) < year

/**
 * The same test in SQL for the dates that begin with four digits, so that most ended
 * marriages stay in the database; the rest are left to `endedBefore`.
 */
const endedBeforeSql = (column: string) => `ifnull(${column} GLOB '[0-9][0-9][0-9][0-9]*' AND CAST(substr(${column}, 1, 4) AS INTEGER) < ?, 0)`

/** The entries of year `year` for one month (1 to 12) or, without one, the whole year; none for a year that is not a number. */
export function anniversaries(db: Db, year: number, month?: number): Promise<AnniversaryEntry[]> {
  return entriesOn(db, year, month === undefined ? undefined : { month })
}

/** The entries on the date's own day of its year, at least one year back. */
export async function todaysAnniversaries(db: Db, date: Date): Promise<AnniversaryEntry[]> {
  const entries = await entriesOn(db, date.getFullYear(), { month: date.getMonth() + 1, day: date.getDate() })
  return entries.filter((entry) => entry.years > 0)
}

const twoDigits = (value: number) => String(value).padStart(2, '0')

/** The entries of the year on one day or in one month, or in the whole year. */
async function entriesOn(db: Db, year: number, on?: { month: number; day?: number }): Promise<AnniversaryEntry[]> {
  if (!Number.isFinite(year)) return []
  // The shape "____-MM-DD", "____-MM-__" or "____-__-__", tested by its parts: the month part is the key of the calendar index.
  const shape = on === undefined ? "substr(f.date1, 5, 1) = '-' AND substr(f.date1, 8, 1) = '-'" : `substr(f.date1, 5, 4) = ?${on.day === undefined ? '' : ' AND substr(f.date1, 9, 2) = ?'}`
  const shapeParams = on === undefined ? [] : [`-${twoDigits(on.month)}-`, ...(on.day === undefined ? [] : [twoDigits(on.day)])]
  // The first three terms are those of the calendar index, which the database uses only when they are there word for word.
  // Events after the year are never listed; a year that is not four digits is left to `fullDate`.
  const datePattern =
    "f.date_kind = 'exact' AND length(f.date1) = 10 AND f.type IN ('BIRT', 'DEAT', 'MARR') " + `AND ${shape} AND CAST(substr(f.date1, 1, 4) AS INTEGER) <= ?`
  const params = [...shapeParams, year]
  // A month's births and deaths run into the thousands on a large tree: each is read as the
  // days up to the 15th and those after, at once. The two text tests leave no day out.
  const halves = on !== undefined && on.day === undefined ? ["AND substr(f.date1, 9, 2) <= '15'", "AND substr(f.date1, 9, 2) > '15'"] : ['']
  const inHalves = async <T extends SqlValue[]>(columns: string, rest: string) =>
    (await Promise.all(halves.map((half) => queryPacked<T>(db, columns, `${rest} ${half}`, params)))).flat()
  // Rows as arrays, each only what its kind needs: a month of a large tree holds many thousands.
  const birthsRead = inHalves<[personId: string, date1: string, alive: number, ...NameParts]>(
    // The types between BURI and DEAT are one range of the person's facts: one index lookup instead of three.
    "f.owner_id, f.date1, CASE WHEN p.living IS 0 THEN 0 ELSE NOT EXISTS (SELECT 1 FROM facts e WHERE e.owner_type = 'person' AND e.owner_id = f.owner_id " +
      `AND e.type BETWEEN 'BURI' AND 'DEAT' AND e.type IN ('DEAT', 'BURI', 'CREM')) END, ${nameColumns('n')}`,
    `FROM facts f JOIN persons p ON p.id = f.owner_id ${preferredName('n', 'f.owner_id')} WHERE f.owner_type = 'person' AND f.type = 'BIRT' AND ${datePattern}`,
  )
  const deathsRead = inHalves<[personId: string, date1: string, ...NameParts]>(
    `f.owner_id, f.date1, ${nameColumns('n')}`,
    `FROM facts f JOIN persons p ON p.id = f.owner_id ${preferredName('n', 'f.owner_id')} WHERE f.owner_type = 'person' AND f.type = 'DEAT' AND ${datePattern}`,
  )
  type MarriageRow = [person1: string, person2: string, date1: string, died: string | null, parted: string | null, ...NameParts, ...NameParts]
  // The marriages with their endings first, materialized so that each ending is worked out once; names only for those still running in the year.
  const marriagesRead = queryPacked<MarriageRow>(
    db,
    `m.person1_id, m.person2_id, m.date1, m.died, m.parted, ${nameColumns('a')}, ${nameColumns('b')}`,
    'FROM (WITH m AS MATERIALIZED (SELECT f.date1, r.person1_id, r.person2_id, ' +
      "(SELECT MIN(d.date1) FROM facts d WHERE d.owner_type = 'person' AND d.owner_id IN (r.person1_id, r.person2_id) AND d.type = 'DEAT' AND d.date1 <> '') AS died, " +
      "(SELECT MIN(d.date1) FROM facts d WHERE d.owner_type = 'relationship' AND d.owner_id = r.id AND d.type IN ('DIV', 'ANUL') AND d.date1 <> '') AS parted " +
      `FROM facts f JOIN relationships r ON r.id = f.owner_id WHERE f.owner_type = 'relationship' AND f.type = 'MARR' AND ${datePattern} ` +
      'AND r.person1_id IS NOT NULL AND r.person2_id IS NOT NULL) SELECT * FROM m) m ' +
      `${preferredName('a', 'm.person1_id')} ${preferredName('b', 'm.person2_id')} WHERE NOT ${endedBeforeSql('m.died')} AND NOT ${endedBeforeSql('m.parted')}`,
    [...params, year, year],
  )
  // Independent reads, sent together so the back end works on them at once.
  const [births, deaths, marriages] = await Promise.all([birthsRead, deathsRead, marriagesRead])

  // Thousands of rows in a month: each entry is built straight from its row, without parts in between.
  const entries: AnniversaryEntry[] = []
  const add = (kind: AnniversaryKind, date1: string, alive: boolean, personId: string, name: string, partnerId: string | null, partnerName: string) => {
    const parts = fullDate.exec(date1)
    if (!parts) return
    const eventYear = Number(parts[1])
    if (eventYear > year) return
    const years = year - eventYear
    const jubilee = kind === 'marriage' && years > 0 && years % 5 === 0
    entries.push({ kind, month: Number(parts[2]), day: Number(parts[3]), year: eventYear, years, jubilee, alive, personId, name, partnerId, partnerName })
  }
  for (const row of births) add('birth', row[1], row[2] === 1, row[0], nameOf(row[3], row[4], row[5], row[6]), null, '')
  for (const row of deaths) add('death', row[1], false, row[0], nameOf(row[2], row[3], row[4], row[5]), null, '')
  for (const row of marriages) {
    if (endedBefore(row[3], year) || endedBefore(row[4], year)) continue
    add('marriage', row[2], true, row[0], nameOf(row[5], row[6], row[7], row[8]), row[1], nameOf(row[9], row[10], row[11], row[12]))
  }
  return inCalendarOrder(entries)
}

/**
 * By day, kind and name. The day and kind make one number that groups the entries, so the
 * costly locale comparison of names is only made within a group of the same day and kind.
 */
function inCalendarOrder(entries: AnniversaryEntry[]): AnniversaryEntry[] {
  const groups = new Map<number, AnniversaryEntry[]>()
  for (const entry of entries) {
    // Room for any day of two digits: the date shape checks only that it is digits.
    const key = (entry.month * 100 + entry.day) * 3 + kindOrder[entry.kind]
    const group = groups.get(key)
    if (group) group.push(entry)
    else groups.set(key, [entry])
  }
  const collator = new Intl.Collator()
  const sorted: AnniversaryEntry[] = []
  for (const key of [...groups.keys()].sort((a, b) => a - b)) {
    for (const entry of groups.get(key)!.sort((a, b) => collator.compare(a.name, b.name))) sorted.push(entry)
  }
  return sorted
}
