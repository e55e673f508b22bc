// The two person records an AI compares for a duplicate verdict, read in bulk for
// every person of the judged pairs. Protected relatives appear only as protected.
import { queryByIds } from '@/tree/idChunks'
import type { TreeDb } from '@/tree/TreeDb'
import type { DuplicateSideFacts } from '../duplicatePayload'

type Db = Pick<TreeDb, 'query'>

const recordFactTypes = ['BIRT', 'CHR', 'BAPM', 'DEAT', 'BURI', 'CREM', 'MARR', 'OCCU', 'RESI']
const birthTypes = new Set(['BIRT', 'CHR', 'BAPM'])
const deathTypes = new Set(['DEAT', 'BURI', 'CREM'])
const maxFacts = 20
const maxRelatives = 12
const maxSources = 6

export type Relative = { protected: true } | { name?: string; born?: number }

export interface VerdictRecord {
  name?: string
  sex?: string
  facts?: Record<string, string>[]
  parents?: Relative[]
  partners?: Relative[]
  children?: Relative[]
  sources?: string[]
}

export interface VerdictPerson {
  record: VerdictRecord
  side: DuplicateSideFacts
}

type NameRow = {
  person_id: string
  given: string | null
  prefix: string | null
  surname: string | null
  suffix: string | null
}

type FactRow = {
  id: string
  owner_id: string
  type: string
  custom_type: string | null
  date_kind: string
  date1: string | null
  date2: string | null
  date_text: string | null
  place: string | null
  description: string | null
}

const joined = (parts: readonly (string | null)[]) => parts.filter((part) => part && part.trim()).join(' ')

/** Text values only, empty ones left out. */
function compact(entries: Record<string, string | null | undefined>): Record<string, string> {
  return Object.fromEntries(Object.entries(entries).filter((entry): entry is [string, string] => typeof entry[1] === 'string' && entry[1] !== ''))
}

/** The leading year of an ISO-like date, with its sign. */
function yearOf(date: string | null): number | undefined {
  const match = date ? /^-?\d{3,4}/.exec(date) : null
  return match ? Number(match[0]) : undefined
}

function groupBy<T>(rows: readonly T[], key: (row: T) => string): Map<string, T[]> {
  const groups = new Map<string, T[]>()
  for (const row of rows) {
    const list = groups.get(key(row))
    if (list) list.push(row)
    else groups.set(key(row), [row])
  }
  return groups
}

async function displayNames(db: Db, ids: readonly string[]): Promise<Map<string, string>> {
  const rows = await queryByIds<NameRow>(
    db,
    ids,
    (list) => `SELECT person_id, given, prefix, surname, suffix FROM names WHERE person_id IN (${list}) ORDER BY person_id, is_primary DESC, sort_order, id`,
  )
  const names = new Map<string, string>()
  for (const row of rows) if (!names.has(row.person_id)) names.set(row.person_id, joined([row.given, row.prefix, row.surname, row.suffix]))
  return names
}

async function birthYears(db: Db, ids: readonly string[]): Promise<Map<string, number>> {
  const rows = await queryByIds<{ owner_id: string; date1: string }>(
    db,
    ids,
    (list) =>
      `SELECT owner_id, date1 FROM facts WHERE owner_type = 'person' AND owner_id IN (${list}) AND type IN ('BIRT', 'CHR', 'BAPM') AND date1 IS NOT NULL ORDER BY owner_id, sort_order, id`,
  )
  const years = new Map<string, number>()
  for (const row of rows) {
    const year = yearOf(row.date1)
    if (!years.has(row.owner_id) && year !== undefined) years.set(row.owner_id, year)
  }
  return years
}

/** The other person of every relationship of the given persons, as (person, partner) in both directions. */
async function partnersOfIds(db: Db, ids: readonly string[]): Promise<{ person_id: string; partner_id: string }[]> {
  const [first, second] = await Promise.all(
    (['person1_id', 'person2_id'] as const).map((own) => {
      const other = own === 'person1_id' ? 'person2_id' : 'person1_id'
      return queryByIds<{ person_id: string; partner_id: string }>(
        db,
        ids,
        (list) => `SELECT ${own} AS person_id, ${other} AS partner_id FROM relationships WHERE ${own} IN (${list}) AND ${other} IS NOT NULL ORDER BY sort_order, id`,
      )
    }),
  )
  return [...first, ...second]
}

export async function loadVerdictPersons(db: Db, personIds: readonly string[], protectedIds: ReadonlySet<string>): Promise<Map<string, VerdictPerson>> {
  const ids = [...new Set(personIds)]
  const [persons, facts, parentLinks, childLinks, partnerships] = await Promise.all([
    queryByIds<{ id: string; sex: string }>(db, ids, (list) => `SELECT id, sex FROM persons WHERE id IN (${list})`),
    queryByIds<FactRow>(
      db,
      ids,
      (list) =>
        'SELECT f.id, f.owner_id, f.type, f.custom_type, f.date_kind, f.date1, f.date2, f.date_text, pl.name AS place, f.description ' +
        `FROM facts f LEFT JOIN places pl ON pl.id = f.place_id WHERE f.owner_type = 'person' AND f.owner_id IN (${list}) ORDER BY f.owner_id, f.sort_order, f.id`,
    ),
    queryByIds<{ child_id: string; parent_id: string }>(db, ids, (list) => `SELECT child_id, parent_id FROM parent_child WHERE child_id IN (${list}) ORDER BY child_id, id`),
    queryByIds<{ child_id: string; parent_id: string }>(
      db,
      ids,
      (list) => `SELECT child_id, parent_id FROM parent_child WHERE parent_id IN (${list}) ORDER BY parent_id, child_order, id`,
    ),
    partnersOfIds(db, ids),
  ])
  const factsOf = groupBy(facts, (row) => row.owner_id)
  const listedFacts = new Map([...factsOf].map(([id, rows]) => [id, rows.filter((row) => recordFactTypes.includes(row.type)).slice(0, maxFacts)]))
  const parentsOf = groupBy(parentLinks, (row) => row.child_id)
  const childrenOf = groupBy(childLinks, (row) => row.parent_id)
  const partnersOf = groupBy(partnerships, (row) => row.person_id)
  const relativeIds = [...new Set([...parentLinks.map((r) => r.parent_id), ...childLinks.map((r) => r.child_id), ...partnerships.map((r) => r.partner_id)])]
  const open = relativeIds.filter((id) => !protectedIds.has(id))
  const citedTargets = [...ids, ...[...listedFacts.values()].flat().map((fact) => fact.id)]
  const [names, years, citations] = await Promise.all([
    displayNames(db, [...ids, ...open]),
    birthYears(db, open),
    queryByIds<{ target_id: string; title: string | null }>(
      db,
      citedTargets,
      (list) =>
        `SELECT c.target_id, s.title FROM citations c JOIN sources s ON s.id = c.source_id WHERE c.target_type IN ('person', 'fact') AND c.target_id IN (${list}) ORDER BY c.sort_order, c.id`,
    ),
  ])
  const titlesOf = groupBy(citations, (row) => row.target_id)

  const relative = (id: string): Relative => {
    if (protectedIds.has(id)) return { protected: true }
    const entry: { name?: string; born?: number } = {}
    const name = names.get(id)
    if (name) entry.name = name
    const born = years.get(id)
    if (born !== undefined) entry.born = born
    return entry
  }
  const relatives = (ids: readonly string[]) => [...new Set(ids)].slice(0, maxRelatives).map(relative)

  const result = new Map<string, VerdictPerson>()
  for (const person of persons) {
    const own = factsOf.get(person.id) ?? []
    const listed = listedFacts.get(person.id) ?? []
    const record: VerdictRecord = {}
    const name = names.get(person.id)
    if (name) record.name = name
    if (person.sex) record.sex = person.sex
    if (listed.length) {
      record.facts = listed.map((fact) =>
        compact({
          type: fact.type,
          customType: fact.custom_type,
          date: fact.date_kind === 'none' ? null : fact.date1,
          date2: fact.date_kind === 'none' ? null : fact.date2,
          dateText: fact.date_text,
          place: fact.place,
          description: fact.description,
        }),
      )
    }
    const families = {
      parents: relatives((parentsOf.get(person.id) ?? []).map((row) => row.parent_id)),
      partners: relatives((partnersOf.get(person.id) ?? []).map((row) => row.partner_id)),
      children: relatives((childrenOf.get(person.id) ?? []).map((row) => row.child_id)),
    }
    for (const [key, list] of Object.entries(families)) if (list.length) record[key as 'parents'] = list
    const titles = [person.id, ...listed.map((fact) => fact.id)].flatMap((target) => (titlesOf.get(target) ?? []).map((row) => row.title))
    const sources = [...new Set(titles.filter((title): title is string => !!title))].slice(0, maxSources)
    if (sources.length) record.sources = sources
    result.set(person.id, {
      record,
      side: {
        id: person.id,
        factCount: own.length,
        sexKnown: person.sex === 'M' || person.sex === 'F',
        hasBirth: own.some((fact) => birthTypes.has(fact.type)),
        hasDeath: own.some((fact) => deathTypes.has(fact.type)),
      },
    })
  }
  return result
}
