// Offline matching on the places of a real tree from another program: the example tree
// that Gramps ships (Debian package gramps), whose places carry their own coordinates and
// a country at the top of their hierarchy. The tree gets the places without coordinates;
// the run tells how many were found and whether each found place lies in the right
// country and near where Gramps puts it.
// Run: VERDALIN_BINARY=build/verdalin npx vitest bench --run --project backend bench/place-matching-gramps.bench.ts

import { readFileSync } from 'node:fs'
import { gunzipSync } from 'node:zlib'
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { gazetteerClient } from '@/maps/matching/gazetteerClient'
import { matchPlacesOffline } from '@/maps/matching/matchPlacesOffline'
import { normalizePlaceName } from '@/maps/matching/placeNames'
import { regionCodes } from '@/maps/matching/regionAliases'
import { insertStatement } from '@/tree/statements'
import { treeHost } from '@/tree/treeHost'
import { emptyBenchTree, insertInBatches } from './personTrees'
import { runOnce } from './support/benchRun'

const EXAMPLE = '/usr/share/doc/gramps/example/gramps/example.gramps'
const NEAR_KM = 25

const { home } = useBackend()
const lines: string[] = []

interface GrampsPlace {
  id: string
  name: string
  parentId: string | null
  type: string
  latitude: number | null
  longitude: number | null
}

function grampsPlaces(): GrampsPlace[] {
  const raw = readFileSync(EXAMPLE)
  const xml = (raw[0] === 0x1f ? gunzipSync(raw) : raw).toString('utf8')
  return [...xml.matchAll(/<placeobj handle="([^"]+)"[^>]*type="([^"]*)"[^>]*>([\s\S]*?)<\/placeobj>/g)].map(([, id, type, body]) => {
    const coord = /<coord long="([^"]+)" lat="([^"]+)"/.exec(body)
    return {
      id,
      type: type.toLowerCase(),
      name: /<pname value="([^"]*)"/.exec(body)?.[1] ?? '',
      parentId: /<placeref hlink="([^"]+)"/.exec(body)?.[1] ?? null,
      longitude: coord ? Number(coord[1]) : null,
      latitude: coord ? Number(coord[2]) : null,
    }
  })
}

function kilometres(a: { latitude: number; longitude: number }, b: { latitude: number; longitude: number }): number {
  const rad = Math.PI / 180
  const h = Math.sin(((b.latitude - a.latitude) * rad) / 2) ** 2 +
    Math.cos(a.latitude * rad) * Math.cos(b.latitude * rad) * Math.sin(((b.longitude - a.longitude) * rad) / 2) ** 2
  return 2 * 6371 * Math.asin(Math.sqrt(h))
}

bench(
  'place-matching-gramps',
  async () => {
    setActivePinia(createPinia())
    const places = grampsPlaces()
    const byId = new Map(places.map((place) => [place.id, place]))
    const countryOf = (place: GrampsPlace): string | null => {
      let top = place
      for (let step = 0; step < 16 && top.parentId && byId.has(top.parentId); step++) top = byId.get(top.parentId)!
      return top.type === 'country' ? regionCodes(normalizePlaceName(top.name))[0] : null
    }
    const db = await emptyBenchTree(home, 'Gramps.verdalin')
    // Parents before children, as the foreign key wants.
    const ordered: GrampsPlace[] = []
    const placed = new Set<string>()
    const add = (place: GrampsPlace) => {
      if (placed.has(place.id)) return
      placed.add(place.id)
      if (place.parentId && byId.has(place.parentId)) add(byId.get(place.parentId)!)
      ordered.push(place)
    }
    places.forEach(add)
    await insertInBatches(db, function* () {
      for (const place of ordered) yield insertStatement('places', { id: place.id, name: place.name, parent_id: place.parentId && byId.has(place.parentId) ? place.parentId : null, type: place.type })
    })

    const matches = await matchPlacesOffline(db, gazetteerClient)
    const found = matches.filter((match) => match.status !== 'none')
    const exact = matches.filter((match) => match.status === 'exact')
    let rightCountry = 0
    let withCountry = 0
    let near = 0
    let withCoordinates = 0
    const wrong: string[] = []
    for (const match of exact) {
      const place = byId.get(match.placeId)!
      const country = countryOf(place)
      if (country) {
        withCountry++
        if (match.choice!.country.toLowerCase() === country) rightCountry++
        else wrong.push(`${match.path} → ${match.choice!.name} (${match.choice!.country})`)
      }
      if (place.latitude !== null && place.longitude !== null) {
        withCoordinates++
        if (kilometres(place as { latitude: number; longitude: number }, match.choice!) <= NEAR_KM) near++
      }
    }
    lines.push(`gramps-places: ${matches.length} matched of ${places.length} places`)
    lines.push(`gramps-found: ${found.length} (${exact.length} exact, ${found.length - exact.length} ambiguous)`)
    lines.push(`gramps-exact-right-country: ${rightCountry} of ${withCountry}`)
    lines.push(`gramps-exact-within-${NEAR_KM}-km: ${near} of ${withCoordinates}`)
    for (const line of wrong) lines.push(`gramps-wrong-country: ${line}`)
    await treeHost.close(db)
  },
  runOnce(lines),
)
