// The flows of a large scope, worked out in the database: the page gets one row per flow
// instead of every placed fact, and builds no track. The tracks, stops and legs are the same
// as those of `buildMigrationTracks`; only their merge into flows comes back.
import type { SqlValue } from '@/tree/sql'
import type { TreeDb } from '@/tree/TreeDb'
import type { MapQueryOptions } from '../data/mapFilter'
import type { MissingPlace } from '../data/mapPlaces'
import { greatCircleKm } from '../data/geometry'
import { personLabels } from '../data/personLabels'
import { mapScopeQuery } from '../data/scopeQuery'
import { flowsByName, type FlowIndex } from './flowIndex'
import { migrationFactTypes, nameUndated, type LegEnds, type MigrationTracks, type TrackFilter, type UndatedFact } from './tracks'

export interface MigrationFlows extends Omit<MigrationTracks, 'tracks'> {
  kind: 'flows'
  /** Persons with at least one move. */
  moved: number
  index: FlowIndex
}

const keptUndated = 200

const finite = (column: string) => `typeof(${column}) IN ('integer', 'real') AND abs(${column}) <= 1.7976931348623157e308`

// Day keys and same-day ranks as the tracks order facts; `seq` fixes that order once, so
// that the stops and the legs built on it agree on facts of equal key.
const flowsSql = `,
dated AS (
  SELECT k.pid, k.place_id, k.year,
    ROW_NUMBER() OVER w AS seq,
    LAG(k.place_id) OVER w AS before
  FROM kept k JOIN facts f ON f.id = k.fid JOIN places p ON p.id = k.place_id
  WHERE k.year IS NOT NULL AND ${finite('p.latitude')} AND ${finite('p.longitude')}
  WINDOW w AS (PARTITION BY k.pid ORDER BY
    COALESCE(f.sort_date, CAST(365.2425 * (k.year + 4712) AS INTEGER) + 1),
    CASE k.type WHEN 'BIRT' THEN 0 WHEN 'BAPM' THEN 1 WHEN 'CHR' THEN 1 WHEN 'DEAT' THEN 8 WHEN 'BURI' THEN 9 WHEN 'CREM' THEN 9 ELSE 5 END,
    COALESCE(f.sort_order, 0))
),
stops AS MATERIALIZED (SELECT pid, place_id, year, seq FROM dated WHERE before IS NOT place_id),
legs AS MATERIALIZED (
  SELECT * FROM (SELECT pid, LAG(place_id) OVER (PARTITION BY pid ORDER BY seq) AS from_id, place_id AS to_id, year FROM stops) WHERE from_id IS NOT NULL
),
entries AS (SELECT from_id, to_id, MIN(year) AS year FROM legs GROUP BY from_id, to_id, pid)
-- One statement, so the scope is worked out once; the first column says what a row holds:
-- a flow (its places and the entry year of each person), the legs per arrival year, the span
-- of the stop years with the number of persons who moved, a place without coordinates, or an
-- undated fact.
SELECT 'flow' AS kind, e.from_id AS a, e.to_id AS b, s.name AS c, s.latitude AS d, s.longitude AS e, t.name AS f, t.latitude AS g, t.longitude AS h, group_concat(e.year) AS i
  FROM entries e JOIN places s ON s.id = e.from_id JOIN places t ON t.id = e.to_id GROUP BY e.from_id, e.to_id
UNION ALL SELECT 'arrivals', year, COUNT(*), NULL, NULL, NULL, NULL, NULL, NULL, NULL FROM legs GROUP BY year
UNION ALL SELECT 'span', MIN(year), MAX(year), (SELECT COUNT(DISTINCT pid) FROM legs), NULL, NULL, NULL, NULL, NULL, NULL FROM stops
UNION ALL SELECT 'missing', p.id, p.name, COUNT(*), NULL, NULL, NULL, NULL, NULL, NULL
  FROM kept k JOIN places p ON p.id = k.place_id WHERE NOT (${finite('p.latitude')} AND ${finite('p.longitude')}) GROUP BY p.id
UNION ALL SELECT * FROM (SELECT 'undated', k.fid, k.type, k.pid, p.name, NULL, NULL, NULL, NULL, NULL
  FROM kept k JOIN places p ON p.id = k.place_id WHERE k.year IS NULL AND ${finite('p.latitude')} AND ${finite('p.longitude')} LIMIT ${keptUndated})
ORDER BY kind, c, f, a, b`

type Row = [kind: string, a: SqlValue, b: SqlValue, c: SqlValue, d: SqlValue, e: SqlValue, f: SqlValue, g: SqlValue, h: SqlValue, i: SqlValue]

const collator = new Intl.Collator()

/** The flows of the scope at every year, with what the lines panel tells beside them. */
export async function loadMigrationFlows(db: Pick<TreeDb, 'query' | 'queryRows'>, filter: TrackFilter = {}, options: MapQueryOptions = {}): Promise<MigrationFlows> {
  const scope = await mapScopeQuery(
    db,
    { scope: filter.scope, hideLiving: filter.hideLiving, excludePersons: filter.excludePersons, types: migrationFactTypes },
    options,
  )
  // The kept table is the last of the scope's expressions; ours follow it.
  const rows = await db.queryRows<Row>(`${scope.sql.trimEnd()}${flowsSql}`, scope.params)

  const legs: LegEnds[] = []
  const entryYearLists: string[] = []
  const arrivals: [year: number, count: number][] = []
  const missing: MissingPlace[] = []
  const undated: UndatedFact[] = []
  let span: Row | undefined
  for (const row of rows) {
    const [kind, a, b, c, d, e, f, g, h, i] = row
    if (kind === 'flow') {
      const from = { placeId: a as string, name: c as string, lat: d as number, lon: e as number }
      const to = { placeId: b as string, name: f as string, lat: g as number, lon: h as number }
      legs.push({ from, to, km: greatCircleKm(from, to) })
      entryYearLists.push(String(i))
    } else if (kind === 'arrivals') arrivals.push([a as number, b as number])
    else if (kind === 'span') span = row
    else if (kind === 'missing') missing.push({ id: a as string, name: b as string, total: c as number })
    else undated.push({ factId: a as string, type: b as string, personId: c as string, placeName: d as string })
  }
  missing.sort((x, y) => y.total - x.total || collator.compare(x.name, y.name))
  nameUndated(undated, await personLabels(db, undated.map((row) => row.personId)))

  const legCount = arrivals.reduce((sum, [, count]) => sum + count, 0)
  return {
    kind: 'flows',
    legCount,
    moved: (span?.[3] as number | undefined) ?? 0,
    firstYear: (span?.[1] as number | null | undefined) ?? null,
    lastYear: (span?.[2] as number | null | undefined) ?? null,
    undated,
    missing,
    index: indexOf(legs, entryYearLists, arrivals, legCount),
  }
}

function indexOf(legs: LegEnds[], entryYearLists: string[], arrivals: [number, number][], legCount: number): FlowIndex {
  const firstYears = new Float64Array(legs.length)
  // Entries by year as one number each, year first and flow after, sorted natively.
  const entries: number[] = []
  entryYearLists.forEach((list, flow) => {
    let first = Infinity
    for (const text of list.split(',')) {
      const year = Number(text)
      entries.push(year * legs.length + flow)
      if (year < first) first = year
    }
    firstYears[flow] = first
  })
  const sorted = Float64Array.from(entries).sort()
  const arrivalYears = new Float64Array(legCount)
  let at = 0
  for (const [year, count] of arrivals.sort((x, y) => x[0] - y[0])) arrivalYears.fill(year, at, (at += count))
  return {
    legs,
    firstYears,
    byName: flowsByName(legs),
    entryFlows: Int32Array.from(sorted, (entry) => entry % legs.length),
    entryYears: Float64Array.from(sorted, (entry) => Math.floor(entry / legs.length)),
    arrivals: arrivalYears,
  }
}
