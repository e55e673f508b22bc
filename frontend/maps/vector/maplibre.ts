// The map library with its worker served from the program's own assets, so the map runs
// under the page's content security policy and loads nothing from elsewhere.
import { Map as MapLibreMap, setWorkerUrl, type MapOptions } from 'maplibre-gl'
import workerUrl from 'maplibre-gl/dist/maplibre-gl-worker.mjs?url'
import 'maplibre-gl/dist/maplibre-gl.css'
import { keepSkyWhereSeen } from './skyPass'

setWorkerUrl(workerUrl)

export function createMap(options: MapOptions): MapLibreMap {
  const map = new MapLibreMap(options)
  keepSkyWhereSeen(map.painter)
  // A restored context comes with a new painter.
  map.on('webglcontextrestored', () => keepSkyWhereSeen(map.painter))
  return map
}

export type { MapLibreMap }
