// The tree in figures: persons by sex, sources and how many facts they back, the age at
// death by sex, births, marriages and deaths per 25 years, and the reference person's
// known ancestors per generation. Every person counts, living and protected ones too.
import { readMeta } from '@/tree/keyValues'
import type { TreeDb } from '@/tree/TreeDb'
import { descendantSet } from '../descendants'
import { kekuleNumbers } from '../kekule'

export type SexKey = 'M' | 'F' | 'U'

export interface StatBucket {
  label: string
  values: Record<string, number>
}

export interface GenerationRow {
  generation: number
  found: number
  possible: number
}

export interface TreeStatistics {
  persons: number
  sex: Record<SexKey, number>
  sources: { total: number; facts: number; citedFacts: number; top: { title: string; citations: number }[] }
  ageAtDeath: StatBucket[]
  events: StatBucket[]
  generations: GenerationRow[]
  referenceId: string | null
  ancestors: number
  descendants: number
}

type Db = Pick<TreeDb, 'query'>

const periodYears = 25
const eventSeries: Record<string, string> = { BIRT: 'births', MARR: 'marriages', DEAT: 'deaths' }

const sexKey = (value: unknown): SexKey => (value === 'M' || value === 'F' ? value : 'U')

/** The year of a stored date: its first four characters when they are digits, whatever the date's kind. */
export function leadingYear(date1: string | null | undefined): number | null {
  return date1 && /^\d{4}/.test(date1) ? Number(date1.slice(0, 4)) : null
}

const count = async (db: Db, sql: string) => Number((await db.query<{ n: number }>(sql))[0]?.n ?? 0)

const zeroSexes = (): Record<SexKey, number> => ({ M: 0, F: 0, U: 0 })

/** "0–9" to "90–99" and "100+". */
const ageLabels = [...Array.from({ length: 10 }, (_, decade) => `${decade * 10}–${decade * 10 + 9}`), '100+']

/** The `date1` of the person's first fact of the type that has one. */
const firstDate = (type: string) =>
  `(SELECT f.date1 FROM facts f WHERE f.owner_type = 'person' AND f.owner_id = p.id AND f.type = '${type}' AND f.date1 IS NOT NULL ORDER BY f.sort_order, f.created_at LIMIT 1)`

const fourDigits = "GLOB '[0-9][0-9][0-9][0-9]*'"

/**
 * Counted in the database, by sex and decade: a large tree's lives would cost more to
 * send than to count. Materialised, so each first date is looked up once per person.
 */
const ageAtDeathSql =
  `WITH lives AS MATERIALIZED (SELECT p.sex, ${firstDate('BIRT')} AS birth, ${firstDate('DEAT')} AS death FROM persons p) ` +
  'SELECT sex, MIN(10, (CAST(substr(death, 1, 4) AS INTEGER) - CAST(substr(birth, 1, 4) AS INTEGER)) / 10) AS bucket, COUNT(*) AS n FROM lives ' +
  `WHERE birth ${fourDigits} AND death ${fourDigits} AND substr(death, 1, 4) >= substr(birth, 1, 4) GROUP BY sex, bucket`

async function ageAtDeath(db: Db): Promise<StatBucket[]> {
  const buckets = ageLabels.map((label) => ({ label, values: zeroSexes() as Record<string, number> }))
  for (const row of await db.query<{ sex: string; bucket: number; n: number }>(ageAtDeathSql)) buckets[Number(row.bucket)].values[sexKey(row.sex)] += Number(row.n)
  return buckets
}

async function eventsPerPeriod(db: Db): Promise<StatBucket[]> {
  const rows = await db.query<{ type: string; year: string; n: number }>(
    "SELECT type, substr(date1, 1, 4) AS year, COUNT(*) AS n FROM facts WHERE type IN ('BIRT', 'MARR', 'DEAT') AND date1 IS NOT NULL GROUP BY type, year",
  )
  const periods = new Map<number, Record<string, number>>()
  for (const row of rows) {
    const year = leadingYear(row.year)
    if (year === null) continue
    const start = Math.floor(year / periodYears) * periodYears
    const values = periods.get(start) ?? { births: 0, marriages: 0, deaths: 0 }
    values[eventSeries[row.type]] += Number(row.n)
    periods.set(start, values)
  }
  return [...periods]
    .sort(([a], [b]) => a - b)
    .map(([start, values]) => ({ label: `${start}–${start + periodYears - 1}`, values }))
}

/** 0 for 1, 1 for 2 and 3, 2 for 4 to 7; exact for numbers beyond 32 bits. */
function generationOf(n: number): number {
  let generation = 0
  while (2 ** (generation + 1) <= n) generation++
  return generation
}

async function referenceFigures(db: Db, referenceId: string): Promise<Pick<TreeStatistics, 'generations' | 'ancestors' | 'descendants'>> {
  const { kekule } = await kekuleNumbers(db, referenceId)
  const found: number[] = []
  for (const numbers of kekule.values()) for (const n of numbers) found[generationOf(n)] = (found[generationOf(n)] ?? 0) + 1
  return {
    generations: Array.from(found, (known, generation) => ({ generation, found: known ?? 0, possible: 2 ** generation })),
    ancestors: kekule.size - 1,
    descendants: (await descendantSet(db, referenceId)).size,
  }
}

async function personsBySex(db: Db): Promise<Record<SexKey, number>> {
  const sex = zeroSexes()
  for (const row of await db.query<{ sex: string; n: number }>('SELECT sex, COUNT(*) AS n FROM persons GROUP BY sex')) sex[sexKey(row.sex)] += Number(row.n)
  return sex
}

async function topSources(db: Db): Promise<{ title: string; citations: number }[]> {
  const rows = await db.query<{ title: string; citations: number }>(
    'SELECT s.title, COUNT(*) AS citations FROM sources s JOIN citations c ON c.source_id = s.id GROUP BY s.id ORDER BY citations DESC, s.title LIMIT 10',
  )
  return rows.map((row) => ({ title: row.title, citations: Number(row.citations) }))
}

async function referenceOf(db: Db, referenceId: string | null | undefined): Promise<string | null> {
  return referenceId || (await readMeta(db, 'reference_person_id')) || null
}

/** The figures of the whole tree; the reference person is the one given, else the tree's own. */
export async function treeStatistics(db: Db, referenceId?: string | null): Promise<TreeStatistics> {
  // The reads are independent: sent together, the back end need not wait for the page between them.
  const [sex, top, total, facts, citedFacts, ages, events, reference] = await Promise.all([
    personsBySex(db),
    topSources(db),
    count(db, 'SELECT COUNT(*) AS n FROM sources'),
    count(db, 'SELECT COUNT(*) AS n FROM facts'),
    count(db, "SELECT COUNT(DISTINCT target_id) AS n FROM citations WHERE target_type = 'fact'"),
    ageAtDeath(db),
    eventsPerPeriod(db),
    referenceOf(db, referenceId),
  ])
  return {
    persons: sex.M + sex.F + sex.U,
    sex,
    sources: { total, facts, citedFacts, top },
    ageAtDeath: ages,
    events,
    ...(reference ? await referenceFigures(db, reference) : { generations: [], ancestors: 0, descendants: 0 }),
    referenceId: reference,
  }
}

/** Part of a whole in whole percents, a half upwards; 0 of nothing. */
export function percentOf(part: number, whole: number): number {
  return whole === 0 ? 0 : Math.round((part / whole) * 100)
}
