// The map library with its worker served from the program's own assets, so the map runs
// under the page's content security policy and loads nothing from elsewhere.
import { Map as MapLibreMap, setWorkerUrl, type MapOptions } from 'maplibre-gl'
import workerUrl from 'maplibre-gl/dist/maplibre-gl-worker.mjs?url'
import 'maplibre-gl/dist/maplibre-gl.css'

setWorkerUrl(workerUrl)

export function createMap(options: MapOptions): MapLibreMap {
  return new MapLibreMap(options)
}

export type { MapLibreMap }
