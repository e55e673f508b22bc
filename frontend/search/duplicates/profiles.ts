// The small matching profile of each person that the duplicate finder compares:
// folded names, birth and death spans, birthplace, parents and partners. Loaded with
// one query per table and part of it, for every person or for slices of ids.
import { foldText } from '@/records/names'
import { listNameJoin } from '@/records/persons/queries/personListSource'
import { chunked, placeholderList } from '@/tree/idChunks'
import { queryPacked } from '@/tree/packedRows'
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import { intervalReader, YEAR_DAYS, type DateInterval } from '../checks/dateInterval'
import { KeyOrderedMap } from '../checks/keyOrderedMap'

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
  parents: ReadonlySet<string>
  partners: ReadonlySet<string>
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
  /** The table the rows come from, and the name the read gives it. */
  table: string
  alias: string
  /** Tables joined to it, or nothing. */
  joins?: string
  /** What every row must meet, or nothing. */
  condition?: string
  /** What picks the rows of a slice of ids, given its placeholder list. */
  byIds: (list: string) => string
  /** How often `byIds` binds the slice. */
  uses?: number
}

/** Rows per part when the whole tree is read: each answer stays small for the back end to write and the page to parse. */
const rowsPerPart = 20_000

/**
 * Hands the rows of a read to `take` a part at a time: for the whole tree by ranges of
 * rowids, the next range on its way while one is taken in, or per slice of ids.
 */
async function eachPart<T extends readonly SqlValue[]>(db: Db, ids: readonly string[] | null, partRows: number, read: PackedRead, take: (rows: T[]) => void): Promise<void> {
  const where = (extra: string) => ` WHERE ${[read.condition, extra].filter(Boolean).join(' AND ')}`
  const joins = read.joins ? ` ${read.joins}` : ''
  if (ids !== null) {
    for (const part of chunked(ids)) {
      const params = Array.from({ length: read.uses ?? 1 }, () => part).flat()
      take(await queryPacked<T>(db, read.columns, `FROM ${read.table} ${read.alias}${joins}${where(read.byIds(placeholderList(part.length)))}`, params))
    }
    return
  }
  const [[last]] = await queryPacked<[number | null]>(db, 'max(rowid)', `FROM ${read.table}`)
  // A range walks the table itself: through an index of the condition's columns every part would read all the tree's rows of a kind.
  const rangeFrom = `FROM ${read.table} ${read.alias} NOT INDEXED${joins}${where(`${read.alias}.rowid > ? AND ${read.alias}.rowid <= ?`)}`
  const range = (from: number) => queryPacked<T>(db, read.columns, rangeFrom, [from, from + partRows])
  const end = last ?? 0
  let coming = end > 0 ? range(0) : undefined
  for (let from = 0; coming; from += partRows) {
    const rows = await coming
    coming = from + partRows < end ? range(from + partRows) : undefined
    take(rows)
  }
}

/**
 * The parent links in the order of their unique index, child by child and each child's
 * parents by id, whatever order they were written in: the order of the parents decides
 * the order of the sibling blocks. For the whole tree in parts after the last key read.
 */
async function eachParentLinkPart(db: Db, ids: readonly string[] | null, partRows: number, take: (rows: [string, string][]) => void): Promise<void> {
  const columns = 'child_id, parent_id'
  if (ids !== null) {
    for (const part of chunked(ids)) take(await queryPacked(db, columns, `FROM parent_child WHERE child_id IN (${placeholderList(part.length)}) ORDER BY child_id, parent_id`, part))
    return
  }
  let after: [string, string] = ['', '']
  for (;;) {
    const rows = await queryPacked<[string, string]>(db, columns, 'FROM parent_child WHERE (child_id, parent_id) > (?, ?) ORDER BY child_id, parent_id LIMIT ?', [...after, partRows])
    take(rows)
    if (rows.length < partRows) return
    after = rows[rows.length - 1]
  }
}

type PersonRow = [id: string, sex: string | null, given: string | null, nickname: string | null, surname: string | null, rank: number]
type FactRow = [owner: string, type: string, order: number, kind: string | null, date1: string | null, date2: string | null, place: string | null, rank: number]

/** Profiles in the order the persons are stored; of the given ids, or of every person (read `partRows` rows a query). */
export async function loadDuplicateProfiles(db: Db, ids: readonly string[] | null = null, partRows = rowsPerPart): Promise<DuplicateProfile[]> {
  const wanted = ids === null ? null : [...new Set(ids)]
  const builder = new ProfileBuilder()
  // Parts come in rowid order, so each part sorted on its own puts the persons in stored order.
  await eachPart<PersonRow>(db, wanted, partRows, { columns: 'p.id, p.sex, n.given, n.nickname, n.surname, p.rowid', table: 'persons', alias: 'p', joins: listNameJoin, byIds: (list) => `p.id IN (${list})` }, (rows) => builder.addPersons(rows))
  builder.startFacts()
  await Promise.all([
    eachPart<FactRow>(
      db,
      wanted,
      partRows,
      {
        columns: 'f.owner_id, f.type, f.sort_order, f.date_kind, f.date1, f.date2, pl.name, f.rowid',
        table: 'facts',
        alias: 'f',
        joins: 'LEFT JOIN places pl ON pl.id = f.place_id',
        condition: "f.owner_type = 'person' AND f.type IN ('BIRT', 'CHR', 'BAPM', 'DEAT')",
        byIds: (list) => `f.owner_id IN (${list})`,
      },
      (rows) => builder.addFacts(rows),
    ),
    eachParentLinkPart(db, wanted, partRows, (rows) => builder.addParents(rows)),
    eachPart<[string, string]>(
      db,
      wanted,
      partRows,
      {
        columns: 'r.person1_id, r.person2_id',
        table: 'relationships',
        alias: 'r',
        condition: 'r.person1_id IS NOT NULL AND r.person2_id IS NOT NULL',
        byIds: (list) => `(r.person1_id IN (${list}) OR r.person2_id IN (${list}))`,
        uses: 2,
      },
      (rows) => builder.addPartners(rows),
    ),
  ])
  return builder.finish()
}

// Most persons have no partner, many no parent: they share one empty set until they get one.
const none: ReadonlySet<string> = new Set()

function withMember(set: ReadonlySet<string>, id: string): ReadonlySet<string> {
  if (set === none) return new Set([id])
  ;(set as Set<string>).add(id)
  return set
}

/**
 * Per person the first fact of a kind in sort order (storage order between equals), as
 * the rows come in: only the sort order and rank of the one taken so far are held.
 */
class FirstFacts {
  private readonly order: Float64Array
  private readonly rank: Float64Array

  constructor(persons: number) {
    this.order = new Float64Array(persons).fill(NaN)
    this.rank = new Float64Array(persons)
  }

  /** Whether the fact comes before the one taken for the person so far, or is the first; it is taken then. */
  takes(person: number, order: number, rank: number): boolean {
    const taken = this.order[person]
    if (!Number.isNaN(taken) && !(order < taken || (order === taken && rank < this.rank[person]))) return false
    this.order[person] = order
    this.rank[person] = rank
    return true
  }
}

/** Profiles built from the rows of each table as its parts come in; the persons first. */
class ProfileBuilder {
  private readonly list: DuplicateProfile[] = []
  /** A million persons' places: one plain map of them stops the page each time it doubles. */
  private readonly placeOf = new KeyOrderedMap<number>()
  private readonly fold = folder()
  /** The first given name per folded text: one string for all who share it, rather than one each. */
  private readonly firsts = new Map<string, string>()
  private readonly intervalOf = intervalReader()
  private births = new FirstFacts(0)
  private deaths = new FirstFacts(0)
  private places = new FirstFacts(0)

  addPersons(rows: PersonRow[]): void {
    for (const [id, sex, given, nickname, surname] of rows.sort((a, b) => a[5] - b[5])) {
      const folded = this.fold(given)
      const profile: DuplicateProfile = {
        id,
        sex: sex || 'U',
        given: folded,
        firstGiven: this.firstOf(folded),
        nick: this.fold(nickname),
        surname: this.fold(surname),
        birthPlace: '',
        parents: none,
        partners: none,
      }
      this.placeOf.set(id, this.list.length)
      this.list.push(profile)
    }
  }

  private firstOf(given: string): string {
    let first = this.firsts.get(given)
    if (first === undefined) this.firsts.set(given, (first = given.split(/\s+/)[0] ?? ''))
    return first
  }

  /** Once every person is in: the facts may come. */
  startFacts(): void {
    this.births = new FirstFacts(this.list.length)
    this.deaths = new FirstFacts(this.list.length)
    this.places = new FirstFacts(this.list.length)
  }

  addFacts(rows: FactRow[]): void {
    for (const [owner, type, order, kind, date1, date2, place, rank] of rows) {
      const at = this.placeOf.get(owner)
      if (at === undefined) continue
      const profile = this.list[at]
      if (type === 'BIRT' && place && this.places.takes(at, order, rank)) profile.birthPlace = this.fold(place)
      if (!kind || kind === 'none') continue
      const span = this.intervalOf(kind, date1, date2)
      if (type === 'DEAT') {
        if (this.deaths.takes(at, order, rank)) profile.death = span
      } else if (this.births.takes(at, order, rank)) profile.birth = span
    }
  }

  private profileOf(id: string): DuplicateProfile | undefined {
    const at = this.placeOf.get(id)
    return at === undefined ? undefined : this.list[at]
  }

  addParents(rows: [string, string][]): void {
    for (const [child, parent] of rows) {
      const profile = this.profileOf(child)
      if (profile) profile.parents = withMember(profile.parents, parent)
    }
  }

  addPartners(rows: [string, string][]): void {
    for (const [one, other] of rows) {
      for (const [id, partner] of [
        [one, other],
        [other, one],
      ]) {
        const profile = this.profileOf(id)
        if (profile) profile.partners = withMember(profile.partners, partner)
      }
    }
  }

  finish(): DuplicateProfile[] {
    return this.list
  }
}
