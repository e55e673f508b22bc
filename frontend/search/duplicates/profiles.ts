// The small matching profile of each person that the duplicate finder compares:
// folded names, birth and death spans, birthplace, parents and partners. Loaded with
// one query per table, for every person or for slices of ids.
import { genDateFromColumns } from '@/records/dates'
import { foldText } from '@/records/names'
import { listNameJoin } from '@/records/persons/queries/personListSource'
import { chunked, placeholderList } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { dateInterval, YEAR_DAYS, type DateInterval } from '../checks/dateInterval'

export interface DuplicateProfile {
  id: string
  sex: string
  given: string
  firstGiven: string
  nick: string
  surname: string
  birth?: DateInterval
  death?: DateInterval
  birthPlace: string
  parents: Set<string>
  partners: Set<string>
}

type Db = Pick<TreeDb, 'query'>

/** Julian day number of 1 January of year 0. */
const yearZero = 1721060

/** Folding per distinct text: names repeat a great deal in a tree. */
function folder(): (value: SqlValue) => string {
  const folded = new Map<string, string>()
  return (value) => {
    if (typeof value !== 'string') return ''
    let result = folded.get(value)
    if (result === undefined) folded.set(value, (result = foldText(value)))
    return result
  }
}

/** The calendar year of the earliest day of the birth span, for blocking; null without one. */
export function birthYearOf(profile: DuplicateProfile): number | null {
  const lo = profile.birth?.lo
  return lo == null ? null : Math.floor((lo - yearZero) / YEAR_DAYS)
}

interface PackedRead {
  columns: string
  /** The tables, without a WHERE. */
  from: string
  /** What every row must meet, or nothing. */
  condition?: string
  /** What picks the rows of a slice of ids, given its placeholder list. */
  byIds: (list: string) => string
  /** How often `byIds` binds the slice. */
  uses?: number
}

/** The packed rows of a read, for the whole tree or per slice of ids. */
async function packed<T extends readonly SqlValue[]>(db: Db, ids: readonly string[] | null, read: PackedRead): Promise<T[]> {
  const where = (extra?: string) => {
    const parts = [read.condition, extra].filter(Boolean)
    return parts.length === 0 ? '' : ` WHERE ${parts.join(' AND ')}`
  }
  if (ids === null) return queryPacked<T>(db, read.columns, `FROM ${read.from}${where()}`)
  const rows: T[] = []
  for (const part of chunked(ids)) {
    const params = Array.from({ length: read.uses ?? 1 }, () => part).flat()
    rows.push(...(await queryPacked<T>(db, read.columns, `FROM ${read.from}${where(read.byIds(placeholderList(part.length)))}`, params)))
  }
  return rows
}

type PersonRow = [id: string, sex: string | null, given: string | null, nickname: string | null, surname: string | null, rank: number]
type FactRow = [owner: string, type: string, order: number, kind: string | null, date1: string | null, date2: string | null, text: string | null, place: string | null, rank: number]

/** Profiles by person id, in the order the persons are stored; for the given ids, or for every person. */
export async function loadDuplicateProfiles(db: Db, ids: readonly string[] | null = null): Promise<Map<string, DuplicateProfile>> {
  const wanted = ids === null ? null : [...new Set(ids)]
  const [persons, facts, parentLinks, couples] = await Promise.all([
    packed<PersonRow>(db, wanted, {
      columns: 'p.id, p.sex, n.given, n.nickname, n.surname, p.rowid',
      from: `persons p ${listNameJoin}`,
      byIds: (list) => `p.id IN (${list})`,
    }),
    packed<FactRow>(db, wanted, {
      columns: 'f.owner_id, f.type, f.sort_order, f.date_kind, f.date1, f.date2, f.date_text, pl.name, f.rowid',
      from: 'facts f LEFT JOIN places pl ON pl.id = f.place_id',
      condition: "f.owner_type = 'person' AND f.type IN ('BIRT', 'CHR', 'BAPM', 'DEAT')",
      byIds: (list) => `f.owner_id IN (${list})`,
    }),
    packed<[string, string]>(db, wanted, { columns: 'child_id, parent_id', from: 'parent_child', byIds: (list) => `child_id IN (${list})` }),
    packed<[string, string]>(db, wanted, {
      columns: 'person1_id, person2_id',
      from: 'relationships',
      condition: 'person1_id IS NOT NULL AND person2_id IS NOT NULL',
      byIds: (list) => `(person1_id IN (${list}) OR person2_id IN (${list}))`,
      uses: 2,
    }),
  ])
  return buildProfiles(persons, facts, parentLinks, couples)
}

function buildProfiles(persons: PersonRow[], facts: FactRow[], parentLinks: [string, string][], couples: [string, string][]): Map<string, DuplicateProfile> {
  const profiles = new Map<string, DuplicateProfile>()
  const fold = folder()
  for (const [id, sex, given, nickname, surname] of [...persons].sort((a, b) => a[5] - b[5])) {
    const folded = fold(given)
    profiles.set(id, {
      id,
      sex: sex || 'U',
      given: folded,
      firstGiven: folded.split(/\s+/)[0] ?? '',
      nick: fold(nickname),
      surname: fold(surname),
      birthPlace: '',
      parents: new Set(),
      partners: new Set(),
    })
  }
  // Per person the first fact in sort order (storage order between equals) of each kind, picked in one pass.
  const first = (picked: FactRow | undefined, row: FactRow) => !picked || row[2] < picked[2] || (row[2] === picked[2] && row[8] < picked[8])
  const births = new Map<string, FactRow>()
  const deaths = new Map<string, FactRow>()
  const places = new Map<string, FactRow>()
  for (const row of facts) {
    const [owner, type, , kind, , , , place] = row
    if (type === 'BIRT' && place && first(places.get(owner), row)) places.set(owner, row)
    if (!kind || kind === 'none') continue
    const picks = type === 'DEAT' ? deaths : births
    if (first(picks.get(owner), row)) picks.set(owner, row)
  }
  const spanOf = ([, , , kind, date1, date2, text]: FactRow) => dateInterval(genDateFromColumns({ date_kind: kind, date1, date2, date_text: text }))
  for (const [owner, row] of births) if (profiles.has(owner)) profiles.get(owner)!.birth = spanOf(row)
  for (const [owner, row] of deaths) if (profiles.has(owner)) profiles.get(owner)!.death = spanOf(row)
  for (const [owner, row] of places) if (profiles.has(owner)) profiles.get(owner)!.birthPlace = fold(row[7])
  for (const [child, parent] of parentLinks) profiles.get(child)?.parents.add(parent)
  for (const [one, other] of couples) {
    profiles.get(one)?.partners.add(other)
    profiles.get(other)?.partners.add(one)
  }
  return profiles
}
