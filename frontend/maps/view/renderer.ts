// What the map panel hands its renderer and hears back: the same for the SVG map and a
// vector map, so that either can draw the same data behind the same controls.
import type { MapMode } from '../data/categories'
import type { LonLat } from '../data/geometry'
import type { MapPlace } from '../data/mapPlaces'
import type { RouteFeatures, RouteLineProps, RouteStopProps } from '../migration/routes'
import type { MapViewport } from '../svg/mercator'
import type { Basemap } from './basemap'

export interface RendererProps {
  places: readonly MapPlace[]
  basemap: Basemap
  lang: 'en' | 'nl'
  selectedId: string | null
  /** The measuring line; drawn from two points on. */
  line: readonly LonLat[]
  viewport: MapViewport | null
  mode: MapMode
  routes: RouteFeatures
  lines: boolean
}

export type RouteClick = (RouteLineProps | RouteStopProps) & { open?: boolean }

export interface RendererHandle {
  focus(place: MapPlace): void
  snapshot(scale: number, transparent: boolean): Promise<HTMLCanvasElement | null>
}
