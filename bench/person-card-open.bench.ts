// How long opening a person's card takes on trees of 10,000 and 100,000 persons (and 1,000,000 with BENCH_MILLION=1): the
// person's detail and facts, then at once the portrait's media, the life distance, the
// religions and the involvements, then the residences' province and country. The
// sample persons carry more than the tree's average: six facts, a witness role, a photo.
// As in an imported tree, every birth and every primary name cites a source.
// Separately, the check of the person that the card's alerts counter shows.
// Run: npx vitest bench --run --project backend bench/person-card-open.bench.ts
// Prints "person-card-open-<persons>: N ms" and "person-card-checks-<persons>: N ms" (medians of 9).
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { getFacts, getInvolvements } from '@/records/facts/queries'
import { listReligions } from '@/records/institutions/queries'
import { getMedia } from '@/records/media/queries'
import { getPersonDetail } from '@/records/persons/queries'
import { lifeDistance, placeCityProvinceCountry } from '@/records/places/queries'
import { defaultCheckSettings } from '@/search/checks/ruleSettings'
import { checkPerson } from '@/search/checks/runChecks'
import type { Row } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import { timestampColumns } from '@/tree/tables'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { benchIdOf, insertInBatches, keptBenchPersonTree, personIdOf } from './personTrees'
import { benchSizes, median, runOnce, timed } from './support/benchRun'

const SIZES = benchSizes()
const RUNS = 9
const { home } = useBackend()
const lines: string[] = []
const now = '2026-01-01T00:00:00.000Z'

const insert = (table: string, row: Row) => {
  const { created, updated } = timestampColumns(table)
  return insertStatement(table, { ...(created ? { created_at: now } : {}), ...(updated ? { updated_at: now } : {}), ...row })
}

/** Gives each sample person more to show: facts with places, a note, a photo, and a role in a neighbour's fact. */
async function enrich(db: TreeDb, ids: string[]): Promise<void> {
  await db.executeBatch(
    ids.flatMap((id, n) => [
      ...['RESI', 'EDUC', 'CONF', 'EVEN', 'CENS', 'BURI'].map((type, k) =>
        insert('facts', { id: `x${n}-${k}`, owner_type: 'person', owner_id: id, type, sort_order: 10 + k, place_id: benchIdOf('place', k) }),
      ),
      insert('notes', { id: `xn${n}`, target_type: 'fact', target_id: `x${n}-0`, text: 'Woonde aan de Dijk' }),
      insert('media', { id: `xm${n}`, file_name: `foto${n}.jpg`, mime: 'image/jpeg' }),
      insert('media_links', { id: `xl${n}`, media_id: `xm${n}`, target_type: 'person', target_id: id, is_primary: 1 }),
    ]),
  )
  await db.executeBatch(ids.map((id, n) => insert('fact_participants', { id: `xp${n}`, fact_id: `x${(n + 1) % ids.length}-1`, person_id: id, role: 'witness' })))
}

/** A source cited by every birth and every primary name of the tree's `size` persons. */
async function citeEverywhere(db: TreeDb, size: number): Promise<void> {
  await insertInBatches(db, function* () {
    yield insert('sources', { id: 'src', title: 'Doopboek' })
    const cite = (id: string, type: string, target: string) => insert('citations', { id, source_id: 'src', target_type: type, target_id: target })
    for (let i = 0; i < size; i++) {
      if (i % 10 !== 3) yield cite(benchIdOf('birthCitation', i), 'fact', benchIdOf('birth', i))
      yield cite(benchIdOf('nameCitation', i), 'name', benchIdOf('name', i))
    }
  })
}

async function openCard(db: TreeDb, id: string): Promise<void> {
  const [detail, facts] = await Promise.all([getPersonDetail(db, id), getFacts(db, 'person', id)])
  if (!detail) throw new Error(`no person ${id}`)
  await Promise.all([getMedia(db, 'person', id), lifeDistance(db, id), listReligions(db), getInvolvements(db, id)])
  // Closed fact rows read only a residence's province and country.
  const vitals = new Set(Object.values(detail.vitals).map((vital) => vital.id))
  const residences = facts.filter((fact) => !vitals.has(fact.id) && fact.type === 'RESI' && fact.placeId)
  await Promise.all(residences.map((fact) => placeCityProvinceCountry(db, fact.placeId!)))
}

bench(
  'person-card-open',
  async () => {
    for (const size of SIZES) {
      const db = await keptBenchPersonTree(home, size)
      const sample = Array.from({ length: RUNS }, (_, run) => personIdOf(Math.floor(size / 2) + run * 37))
      await citeEverywhere(db, size)
      await enrich(db, sample)
      const opens: number[] = []
      const checks: number[] = []
      for (const id of sample) {
        opens.push(await timed(1, () => openCard(db, id)))
        checks.push(await timed(1, () => checkPerson(db, id, { settings: defaultCheckSettings() })))
      }
      lines.push(`person-card-open-${size}: ${median(opens).toFixed(1)} ms`)
      lines.push(`person-card-checks-${size}: ${median(checks).toFixed(1)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
