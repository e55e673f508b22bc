// The small matching profile of each person that the duplicate finder compares:
// folded names, birth and death spans, birthplace, parents and partners. Loaded with
// one query per table for slices of ids, or for every person in parts by row number:
// a large tree's whole table is more than one answer may carry.
import { genDateFromColumns } from '@/records/dates'
import { foldText } from '@/records/names'
import { listNameJoin } from '@/records/persons/queries/personListSource'
import { chunked, placeholderList } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { rowsPerPart } from '../checks/checkRows'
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
  /** The table read, with its alias in `columns`, `joins` and `condition`. */
  table: string
  alias: string
  joins?: string
  /** What every row must meet, or nothing. */
  condition?: string
  /** What picks the rows of a slice of ids, given its placeholder list. */
  byIds: (list: string) => string
  /** How often `byIds` binds the slice. */
  uses?: number
}

/** The packed rows of a read, for the whole tree in parts of `partRows` row numbers, or per slice of ids. */
async function packed<T extends readonly SqlValue[]>(db: Db, ids: readonly string[] | null, read: PackedRead, partRows: number): Promise<T[]> {
  const { table, alias, joins = '' } = read
  const where = (extra: string) => ` WHERE ${[read.condition, extra].filter(Boolean).join(' AND ')}`
  const rows: T[] = []
  if (ids === null) {
    const [{ last }] = await db.query<{ last: number | null }>(`SELECT max(rowid) AS last FROM ${table}`)
    // Not by an index of the condition: that would walk the whole index for every part.
    const from = `FROM ${table} ${alias} NOT INDEXED ${joins}${where(`${alias}.rowid > ? AND ${alias}.rowid <= ?`)}`
    for (let after = 0; after < (last ?? 0); after += partRows) {
      for (const row of await queryPacked<T>(db, read.columns, from, [after, after + partRows])) rows.push(row)
    }
    return rows
  }
  for (const part of chunked(ids)) {
    const params = Array.from({ length: read.uses ?? 1 }, () => part).flat()
    rows.push(...(await queryPacked<T>(db, read.columns, `FROM ${table} ${alias} ${joins}${where(read.byIds(placeholderList(part.length)))}`, params)))
  }
  return rows
}

type PersonRow = [id: string, sex: string | null, given: string | null, nickname: string | null, surname: string | null, rank: number]
type FactRow = [owner: string, type: string, order: number, kind: string | null, date1: string | null, date2: string | null, text: string | null, place: string | null, rank: number]

/** Profiles by person id, in the order the persons are stored; for the given ids, or for every person, read `partRows` row numbers at a time. */
export async function loadDuplicateProfiles(db: Db, ids: readonly string[] | null = null, partRows = rowsPerPart): Promise<Map<string, DuplicateProfile>> {
  const wanted = ids === null ? null : [...new Set(ids)]
  const read = <T extends readonly SqlValue[]>(spec: PackedRead) => packed<T>(db, wanted, spec, partRows)
  const [persons, facts, parentLinks, couples] = await Promise.all([
    read<PersonRow>({
      columns: 'p.id, p.sex, n.given, n.nickname, n.surname, p.rowid',
      table: 'persons',
      alias: 'p',
      joins: listNameJoin,
      byIds: (list) => `p.id IN (${list})`,
    }),
    read<FactRow>({
      columns: 'f.owner_id, f.type, f.sort_order, f.date_kind, f.date1, f.date2, f.date_text, pl.name, f.rowid',
      table: 'facts',
      alias: 'f',
      joins: 'LEFT JOIN places pl ON pl.id = f.place_id',
      condition: "f.owner_type = 'person' AND f.type IN ('BIRT', 'CHR', 'BAPM', 'DEAT')",
      byIds: (list) => `f.owner_id IN (${list})`,
    }),
    read<[string, string]>({ columns: 'l.child_id, l.parent_id', table: 'parent_child', alias: 'l', byIds: (list) => `l.child_id IN (${list})` }),
    read<[string, string]>({
      columns: 'r.person1_id, r.person2_id',
      table: 'relationships',
      alias: 'r',
      condition: 'r.person1_id IS NOT NULL AND r.person2_id IS NOT NULL',
      byIds: (list) => `(r.person1_id IN (${list}) OR r.person2_id IN (${list}))`,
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
  // A person's parents in id order, whatever order the links were read in: they open its blocks in that order.
  for (const profile of profiles.values()) if (profile.parents.size > 1) profile.parents = new Set([...profile.parents].sort())
  for (const [one, other] of couples) {
    profiles.get(one)?.partners.add(other)
    profiles.get(other)?.partners.add(one)
  }
  return profiles
}
