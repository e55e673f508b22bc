import type { PlaceView } from '@/records/places/queries/listPlaces'

const pathOrder = new Intl.Collator('nl', { sensitivity: 'base' })

/**
 * The places whose path holds the filter (case ignored, accents not), by path ignoring
 * case and accents; equal paths keep the order they came in.
 */
export function visiblePlaces(places: readonly PlaceView[], filter: string): PlaceView[] {
  const wanted = filter.trim().toLowerCase()
  const kept = wanted === '' ? [...places] : places.filter((place) => place.path.toLowerCase().includes(wanted))
  return kept.sort((a, b) => pathOrder.compare(a.path, b.path))
}

/** Latitude and longitude with four decimals and a point, as the map pin's tooltip shows them. */
export function coordinateText(latitude: number, longitude: number): string {
  return `${latitude.toFixed(4)}, ${longitude.toFixed(4)}`
}
