// Every answer the map's tracks and flows give on the map view's trees, written out with
// a checksum of each part, so that a change to how they are read or merged can be shown
// to give the same: the counts, every track's stops and legs, the undated and the missing
// facts, and the flows at every year and at none, each with its places, persons, distance,
// first year and arc.
// Run: BENCH_DUMP_DIR=<folder> npx vitest bench --run --project backend bench/map-flows-dump.bench.ts
// (BENCH_MAP_PERSONS=<n> for another size; prints "<part>: <sha256>" lines).
import { createHash } from 'node:crypto'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { bench, inject } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { routeLinesOrFlows } from '@/maps/migration/routes'
import { loadMigrationTracks } from '@/maps/migration/tracks'
import { protectedPersonIds } from '@/records/privacy'
import { treeHost } from '@/tree/treeHost'
import { runOnce } from './support/benchRun'
import { mapTreeOnDisk } from './support/mapTree'

const PERSONS = Number(process.env.BENCH_MAP_PERSONS ?? 100_000)
const DIR = process.env.BENCH_DUMP_DIR ?? 'build/map-flows-dump'
useBackend()
const lines: string[] = []

function part(name: string, values: unknown): void {
  const text = values as string
  writeFileSync(join(DIR, `${name}.txt`), text)
  lines.push(`${name}: ${createHash('sha256').update(text).digest('hex')}`)
}

bench(
  'map-flows-dump',
  async () => {
    mkdirSync(DIR, { recursive: true })
    const path = await mapTreeOnDisk(inject('backend'), PERSONS)
    setActivePinia(createPinia())
    const db = await treeHost.open(path)
    const tracks = await loadMigrationTracks(db, {}, { hidden: await protectedPersonIds(db) })
    await treeHost.close(db)
    part('counts', JSON.stringify({ tracks: tracks.tracks.length, legs: tracks.legCount, first: tracks.firstYear, last: tracks.lastYear }))
    part(
      'tracks',
      tracks.tracks
        .map((track) =>
          JSON.stringify([
            track.personId,
            track.name,
            track.shielded ?? false,
            track.moves,
            track.stops.map((stop) => [stop.factId, stop.type, stop.placeId, stop.name, stop.lat, stop.lon, stop.year]),
            track.legs.map((leg) => [leg.personId, leg.track, leg.from.factId, leg.to.factId, leg.km]),
          ]),
        )
        .join('\n'),
    )
    part('undated', JSON.stringify(tracks.undated))
    part('missing', JSON.stringify(tracks.missing))
    const years = [null, ...Array.from({ length: tracks.lastYear! - tracks.firstYear! + 2 }, (_, i) => tracks.firstYear! - 1 + i)]
    const flows = years.map((year) => {
      const routes = routeLinesOrFlows(tracks, year)
      if (routes.kind !== 'flows') return JSON.stringify([year, routes.lines.length, routes.stops.length])
      const head = [year, routes.flowCount, routes.legs, routes.flows.length]
      // Every flow in full where the years are a few; the others by their numbers.
      const full = year === null || year === 1850 || year % 50 === 0
      return JSON.stringify([head, routes.flows.map((flow) => (full ? [flow.fromId, flow.toId, flow.from, flow.to, flow.persons, flow.km, flow.firstYear, flow.coords] : [flow.fromId, flow.toId, flow.persons, flow.firstYear]))])
    })
    part('flows', flows.join('\n'))
  },
  runOnce(lines),
)
