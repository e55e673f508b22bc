// How long the family view and a person's removal with its undo take on trees of
// 10,000 and 100,000 persons: couples of four children each, every person with a name,
// a birth and a death, every couple with a marriage in a place; the search index built.
// Run: npx vitest bench --run --project backend bench/family.bench.ts
// Prints "family-view-<persons>: N ms" and "person-remove-undo-<persons>: N ms" (medians).

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { getFamily } from '@/records/family/queries'
import { removePerson } from '@/records/persons/commands'
import { searchIndexRebuildStatements } from '@/search/searchIndexStatements'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { insertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { emptyBenchTree, insertInBatches } from './personTrees'
import { median, runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 9

const { home } = useBackend()
setActivePinia(createPinia())

/** Persons 2m and 2m+1 are couple m; person i (from 4 on) is a child of couple floor(i / 4). */
async function treeOfFamilies(persons: number): Promise<TreeDb> {
  const db = await emptyBenchTree(home, 'Gezinnen.verdalin')
  const now = '2026-01-01T00:00:00.000Z'
  const stamps = { created_at: now, updated_at: now }
  await insertInBatches(db, function* () {
    yield insertStatement('places', { id: 'sneek', name: 'Sneek' })
    for (let i = 0; i < persons; i++) {
      const year = 1700 + Math.floor(Math.log2(i + 2)) * 25 + (i % 7)
      yield insertStatement('persons', { id: `p${i}`, sex: i % 2 ? 'F' : 'M', ...stamps })
      yield insertStatement('names', { id: `n${i}`, person_id: `p${i}`, is_primary: 1, given: `Jan${i}`, surname: `Vries${i % 977}` })
      yield insertStatement('facts', { id: `b${i}`, owner_type: 'person', owner_id: `p${i}`, type: 'BIRT', date_kind: 'exact', date1: `${year}-03-01`, ...stamps })
      yield insertStatement('facts', { id: `d${i}`, owner_type: 'person', owner_id: `p${i}`, type: 'DEAT', date_kind: 'exact', date1: `${year + 60}`, cause: 'koorts', sort_order: 1, ...stamps })
      if (i % 2 === 1) {
        const m = (i - 1) / 2
        yield insertStatement('relationships', { id: `r${m}`, person1_id: `p${i - 1}`, person2_id: `p${i}`, ...stamps })
        yield insertStatement('facts', { id: `m${m}`, owner_type: 'relationship', owner_id: `r${m}`, type: 'MARR', date_kind: 'exact', date1: `${year + 25}`, place_id: 'sneek', ...stamps })
      }
      if (i >= 4) {
        const m = Math.floor(i / 4)
        for (const parent of [2 * m, 2 * m + 1]) {
          yield insertStatement('parent_child', { id: `l${i}-${parent}`, child_id: `p${i}`, parent_id: `p${parent}`, relationship_id: `r${m}`, child_order: i % 4 })
        }
      }
    }
  })
  await db.executeBatch(searchIndexRebuildStatements())
  return db
}

const lines: string[] = []

bench(
  'family',
  async () => {
    for (const persons of SIZES) {
      const db = await treeOfFamilies(persons)
      const bus = new CommandBus(db, createTreeEvents())
      // Persons in the middle generations: parents, a partner, four children, three siblings.
      const sample = Array.from({ length: RUNS }, (_, run) => `p${Math.floor(persons / 8) + run * 2}`)
      const views: number[] = []
      for (const id of sample) views.push(await timed(1, () => getFamily(db, id)))
      const removals: number[] = []
      for (const id of sample) {
        removals.push(
          await timed(1, async () => {
            await bus.execute(removePerson, { id })
            await bus.undo()
          }),
        )
      }
      lines.push(`family-view-${persons}: ${median(views).toFixed(1)} ms`)
      lines.push(`person-remove-undo-${persons}: ${median(removals).toFixed(1)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
