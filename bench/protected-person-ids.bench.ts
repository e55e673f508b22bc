// How long `protectedPersonIds` takes on trees of 10,000 and 100,000 persons, each
// with a birth and an occupation, many with a baptism or a death; the trees are built
// with batched inserts.
// Run: npx vitest bench --run --project backend bench/protected-person-ids.bench.ts
// Prints "protected-person-ids-10000: N ms" and "protected-person-ids-100000: N ms" (medians).

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { protectedPersonIds } from '@/records/privacy'
import type { Statement } from '@/tree/sql'
import { insertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { uuidV7 } from '@/tree/uuid'
import { emptyBenchTree, insertInBatches } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const RUNS = 5

const { home } = useBackend()
setActivePinia(createPinia())

function factOf(id: string, owner: string, type: string, year: number): Statement {
  const now = '2026-01-01T00:00:00.000Z'
  return insertStatement('facts', {
    id,
    owner_type: 'person',
    owner_id: owner,
    type,
    date_kind: 'exact',
    date1: `${year}-05-01`,
    created_at: now,
    updated_at: now,
  })
}

async function treeOfPersons(persons: number): Promise<TreeDb> {
  const db = await emptyBenchTree(home, 'Levend.verdalin')
  const now = '2026-01-01T00:00:00.000Z'
  await insertInBatches(db, function* () {
    for (let i = 0; i < persons; i++) {
      const born = 1800 + (i % 225)
      const id = uuidV7()
      yield insertStatement('persons', { id, sex: 'U', created_at: now, updated_at: now })
      yield factOf(uuidV7(), id, 'BIRT', born)
      if (i % 3 === 0) yield factOf(uuidV7(), id, 'BAPM', born)
      if (i % 2 === 0 && born < 1990) yield factOf(uuidV7(), id, 'DEAT', born + 70)
      // Facts the test passes over, as a real tree has many of them.
      yield factOf(uuidV7(), id, 'OCCU', born + 25)
    }
  })
  return db
}

const results: string[] = []

bench(
  'protected-person-ids',
  async () => {
    for (const size of SIZES) {
      const db = await treeOfPersons(size)
      const ms = await timed(RUNS, async () => {
        const ids = await protectedPersonIds(db, { now: new Date('2026-06-01T00:00:00Z') })
        if (ids.size === 0) throw new Error('nobody was protected')
      })
      results.push(`protected-person-ids-${size}: ${Math.round(ms)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
