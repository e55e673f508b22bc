// How long offline matching takes for every place of a large tree against the built-in
// gazetteer: a tree of n persons has n / 5 places, most of them real town names (some
// under a province, some with a country after a comma), every fifth one unknown.
// Run: VERDALIN_BINARY=build/verdalin npx vitest bench --run --project backend bench/place-matching.bench.ts
// Prints "place-matching-<persons>: N ms" and the share of places matched, for 10,000 and 100,000 persons.

import { execFileSync } from 'node:child_process'
import { dirname, join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { binaryPath } from '../tests/support/backend'
import { gazetteerClient } from '@/maps/matching/gazetteerClient'
import { matchPlacesOffline } from '@/maps/matching/matchPlacesOffline'
import { insertStatement } from '@/tree/statements'
import { treeHost } from '@/tree/treeHost'
import { emptyBenchTree, insertInBatches } from './personTrees'
import { runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]

const { home } = useBackend()
const lines: string[] = []

/** Distinct town names of the gazetteer beside the binary, in a fixed order. */
function townNames(count: number): string[] {
  const file = join(dirname(binaryPath), 'resources', 'gazetteer.sqlite')
  const sql = `SELECT name FROM gazetteer GROUP BY name ORDER BY min(id) LIMIT ${count}`
  return execFileSync('sqlite3', ['-readonly', file, sql], { encoding: 'utf8', maxBuffer: 1 << 26 }).trim().split('\n')
}

function* placeRows(count: number, towns: string[]) {
  yield insertStatement('places', { id: 'nl', name: 'Nederland', type: 'country' })
  yield insertStatement('places', { id: 'ge', name: 'Gelderland', parent_id: 'nl', type: 'province' })
  for (let i = 0; i < count; i++) {
    const town = towns[i % towns.length]
    const name = i % 5 === 4 ? `Gehucht ${i}` : i % 7 === 0 ? `${town}, Nederland` : town
    yield insertStatement('places', { id: `pl${i}`, name, parent_id: i % 3 === 0 ? 'ge' : null })
  }
}

bench(
  'place-matching',
  async () => {
    setActivePinia(createPinia())
    const towns = townNames(30_000)
    for (const persons of SIZES) {
      const places = persons / 5
      const db = await emptyBenchTree(home, 'Plaatsen.verdalin')
      await insertInBatches(db, () => placeRows(places, towns))
      let matched = 0
      const ms = await timed(1, async () => {
        const matches = await matchPlacesOffline(db, gazetteerClient)
        matched = matches.filter((match) => match.status !== 'none').length
      })
      lines.push(`place-matching-${persons}: ${Math.round(ms)} ms for ${places} places`)
      lines.push(`place-matching-${persons}-found: ${Math.round((100 * matched) / places)} %`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
