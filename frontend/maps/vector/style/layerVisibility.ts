// Which place and route layers the display mode and the migration lines show. Lines take the
// whole map: the places would hide the stops.
import type { MapMode } from '../../data/categories'

export type Visibility = 'visible' | 'none'

const modeLayers: Record<MapMode, readonly string[]> = {
  clusters: ['clusters', 'cluster-count', 'place'],
  markers: ['place-flat'],
  heatmap: ['heatmap'],
}
export const routeLayerIds = ['route-glow', 'route-line', 'route-hit', 'route-stop'] as const

/** The visibility of every mode layer and route layer. */
export function layerVisibility(mode: MapMode, lines: boolean): Record<string, Visibility> {
  const visibility: Record<string, Visibility> = {}
  for (const [layerMode, ids] of Object.entries(modeLayers)) for (const id of ids) visibility[id] = !lines && layerMode === mode ? 'visible' : 'none'
  for (const id of routeLayerIds) visibility[id] = lines ? 'visible' : 'none'
  return visibility
}
