// The globe's overview of the places and its slow spin while nobody touches it.
import type { LonLat } from '../data/geometry'

export const overviewZoom = 1.3
export const spinEveryMs = 2_000
export const spinStepMs = 6_000
export const spinDegrees = 12
const spinMaxZoom = 2.5
const idleBeforeSpinMs = 8_000

/** The mean longitude and the mean latitude, kept off the poles, of the places. */
export function overviewCenter(places: readonly { lon: number; lat: number }[]): LonLat {
  if (places.length === 0) return [10, 30]
  let lon = 0
  let lat = 0
  for (const place of places) {
    lon += place.lon
    lat += place.lat
  }
  return [lon / places.length, Math.max(-50, Math.min(50, lat / places.length))]
}

export interface SpinState {
  globe: boolean
  reducedMotion: boolean
  moving: boolean
  zoom: number
  msSinceInput: number
}

export function shouldSpin(state: SpinState): boolean {
  return state.globe && !state.reducedMotion && !state.moving && state.zoom <= spinMaxZoom && state.msSinceInput >= idleBeforeSpinMs
}
