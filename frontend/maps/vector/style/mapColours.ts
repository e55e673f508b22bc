// The vector map's colours, read from the theme's custom properties whenever the map draws,
// so that it follows the light and dark theme like the rest of the program.
import { mapCategories, type MapCategory } from '../../data/categories'
import { categoryStyles, flowColor, trackPalette } from '../../view/categoryStyles'

export interface MapColours {
  water: string
  land: string
  border: string
  label: string
  ink: string
  marker: string
  markerInk: string
  selected: string
  measure: string
  halo: string
  /** The heatmap's colours from thin to dense. */
  heat: [string, string, string, string]
  categories: Record<MapCategory, string>
  /** By track index modulo 8. */
  tracks: string[]
  flow: string
}

const grey = '#888888'
const green = '#1f6b50'

export function readMapColours(): MapColours {
  const style = getComputedStyle(document.documentElement)
  const read = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback
  const categories = {} as Record<MapCategory, string>
  for (const category of mapCategories) categories[category] = read(categoryStyles[category].color, grey)
  return {
    water: read('--sunk', '#f0eeea'),
    land: read('--panel', '#ffffff'),
    border: read('--line2', 'rgba(28, 26, 22, 0.16)'),
    label: read('--ink3', grey),
    ink: read('--ink2', grey),
    marker: read('--acc', green),
    markerInk: read('--panel', '#ffffff'),
    selected: read('--anc', grey),
    measure: read('--err', '#c2453a'),
    halo: read('--panel', '#ffffff'),
    heat: [read('--info', grey), read('--ok', grey), read('--dbt', grey), read('--err', grey)],
    categories,
    tracks: trackPalette.map((name) => read(name, grey)),
    flow: read(flowColor, green),
  }
}
