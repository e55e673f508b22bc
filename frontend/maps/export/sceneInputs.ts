// What the page export reads from the running program: the theme's colours, the texts of
// the viewer in the interface language and the detail line of a place.
import { mapCategories, type MapCategory } from '../data/categories'
import type { MapPlace } from '../data/mapPlaces'
import { categoryStyles } from '../view/categoryStyles'
import { typeCounts, yearSpan } from '../view/mapChoices'
import { readMapColours } from '../vector/style/mapColours'
import type { PageTheme } from './scenePage'

type Translate = (key: string, named?: Record<string, unknown>) => string

function cssValue(name: string, fallback: string): string {
  return getComputedStyle(document.documentElement).getPropertyValue(name).trim() || fallback
}

export function pageTheme(): PageTheme {
  return {
    bg: cssValue('--sunk', '#f0eeea'),
    panel: cssValue('--panel', '#ffffff'),
    ink: cssValue('--ink', '#1c1b18'),
    ink2: cssValue('--ink2', '#5c5952'),
    ink3: cssValue('--ink3', '#8e8a82'),
    line: cssValue('--line2', '#d6d3cc'),
    acc: cssValue('--acc', '#1f6b50'),
  }
}

/** The map's colours as they are drawn now, for a page that has no theme of its own. */
export function mapColours(): { colors: Record<MapCategory, string>; shapes: Record<MapCategory, string>; tracks: string[]; flow: string } {
  const { categories, tracks, flow } = readMapColours()
  const shapes = {} as Record<MapCategory, string>
  for (const category of mapCategories) shapes[category] = categoryStyles[category].shape
  return { colors: categories, shapes, tracks, flow }
}

export function viewerStrings(t: Translate, kind: 'map' | 'globe'): Record<string, string> {
  const strings: Record<string, string> = {
    hint: t(kind === 'globe' ? 'export.viewer.hintGlobe' : 'export.viewer.hintMap'),
    reset: t('export.viewer.reset'),
    close: t('export.viewer.close'),
    unknown: t('export.viewer.unknown'),
    noscript: t('export.viewer.noscript'),
  }
  for (const category of mapCategories) strings[`cat.${category}`] = t(`map.categories.${category}`)
  return strings
}

/** "3 events · 2 people · 1850–1900 · Birth 3": the non-empty parts. */
export function placeDetail(place: MapPlace, t: Translate, factLabel: (type: string) => string): string {
  return [t('map.summary', { n: place.total, persons: place.persons }), yearSpan(place.firstYear, place.lastYear), typeCounts(place.byType, factLabel)]
    .filter((part) => part !== '')
    .join(' · ')
}
