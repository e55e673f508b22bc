// How long a place search (as the place picker asks it) takes on a tree of 40,000
// places nested four deep, built with batched inserts.
// Run: npx vitest bench --run --project backend bench/place-search.bench.ts
// Prints "place-search-40000: N ms" (median over a set of search texts).

import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { searchPlaces } from '@/records/places/queries'
import { insertStatement } from '@/tree/statements'
import type { TreeDb } from '@/tree/TreeDb'
import { treeHost } from '@/tree/treeHost'
import { uuidV7 } from '@/tree/uuid'
import { emptyBenchTree, insertInBatches } from './personTrees'
import { median, runOnce, timed } from './support/benchRun'

const PLACES = 40_000
const TEXTS = ['lei', 'Dorp 1234', 'wijk', 'zz', 'a', 'Gemeente 7', '%', 'Provincie', 'erp', 'nowhere']
const ROUNDS = 5

const { home } = useBackend()
setActivePinia(createPinia())

// 10 countries, 100 provinces, 1,000 municipalities, the rest villages and quarters.
async function treeOfPlaces(): Promise<TreeDb> {
  const db = await emptyBenchTree(home, 'Plaatsen.verdalin')
  const levels = [
    { count: 10, name: 'Land', type: 'country' },
    { count: 100, name: 'Provincie', type: 'province' },
    { count: 1_000, name: 'Gemeente', type: 'municipality' },
    { count: PLACES - 1_110, name: 'Dorp', type: 'village' },
  ]
  await insertInBatches(db, function* () {
    let parents: string[] = []
    for (const level of levels) {
      const ids: string[] = []
      for (let i = 0; i < level.count; i++) {
        const id = uuidV7()
        const name = i % 97 === 0 ? `Leiderdorp ${i}` : i % 89 === 0 ? `Nieuwe wijk ${i}` : `${level.name} ${i}`
        yield insertStatement('places', { id, name, type: level.type, parent_id: parents.length ? parents[i % parents.length] : null })
        ids.push(id)
      }
      parents = ids
    }
  })
  return db
}

let searchMs = 0

bench(
  'place-search',
  async () => {
    const db = await treeOfPlaces()
    const times: number[] = []
    for (let round = 0; round < ROUNDS; round++) {
      for (const text of TEXTS) times.push(await timed(1, () => searchPlaces(db, text)))
    }
    searchMs = median(times)
    await treeHost.close(db)
  },
  runOnce(() => [`place-search-${PLACES}: ${searchMs.toFixed(1)} ms`]),
)
