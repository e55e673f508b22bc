// How long the map's data reads take on a large tree, without the page: the places of the
// first paint, the migration tracks and the merge of their moves into flows. The trees of
// the map view's benchmark: 10,000 and 100,000 persons on 2,000 and 20,000 placed places.
// Run: npx vitest bench --run --project backend bench/map-data.bench.ts
// Prints "map-places-<size>: N ms", "map-tracks-<size>: N ms" and "map-flows-<size>: N ms" (medians).
import { createPinia, setActivePinia } from 'pinia'
import { bench, inject } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { loadMapPlaces } from '@/maps/data/mapPlaces'
import { routeLinesOrFlows } from '@/maps/migration/routes'
import { loadMigrationTracks, type MigrationTracks } from '@/maps/migration/tracks'
import { protectedPersonIds } from '@/records/privacy'
import { treeHost } from '@/tree/treeHost'
import { median, runOnce } from './support/benchRun'
import { mapTreeOnDisk } from './support/mapTree'

const SIZES = [10_000, 100_000]
const RUNS = 5
useBackend()
const lines: string[] = []

async function timedMs<T>(call: () => Promise<T> | T): Promise<[number, T]> {
  const started = performance.now()
  const result = await call()
  return [performance.now() - started, result]
}

bench(
  'map-data',
  async () => {
    for (const persons of SIZES) {
      const path = await mapTreeOnDisk(inject('backend'), persons)
      setActivePinia(createPinia())
      const db = await treeHost.open(path)
      const hidden = await protectedPersonIds(db)
      const times = { places: [] as number[], tracks: [] as number[], flows: [] as number[] }
      for (let run = 0; run < RUNS; run++) {
        times.places.push((await timedMs(() => loadMapPlaces(db, {}, { hidden })))[0])
        const [tracksMs, tracks] = await timedMs<MigrationTracks>(() => loadMigrationTracks(db, {}, { hidden }))
        times.tracks.push(tracksMs)
        times.flows.push((await timedMs(() => routeLinesOrFlows(tracks, null)))[0])
      }
      await treeHost.close(db)
      for (const [name, values] of Object.entries(times)) lines.push(`map-${name}-${persons}: ${Math.round(median(values))} ms`)
    }
  },
  runOnce(lines),
)
