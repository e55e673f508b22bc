// What the panel's controls mean for the queries: the scope and filter handed to the
// reads, the year handed to the lines, and the category switches over the fact types.
import { categoryOf, mapCategories, type MapCategory } from '../data/categories'
import type { MapFilter, MapScope } from '../data/mapFilter'
import type { MigrationTracks } from '../migration/tracks'
import { maxRouteLines } from '../migration/routes'
import type { MapViewState } from './mapViewState'

export function scopeFor(state: MapViewState, currentId: string | null): MapScope {
  if (state.scopeKind === 'group') return state.groupId ? { kind: 'group', id: state.groupId } : { kind: 'all' }
  if (state.scopeKind === 'all' || currentId === null) return { kind: 'all' }
  if (state.scopeKind === 'ancestors') return { kind: 'ancestors', id: currentId, generations: state.generations || null }
  return { kind: state.scopeKind, id: currentId }
}

export function filterFor(state: MapViewState, currentId: string | null): MapFilter {
  return {
    fromYear: state.fromYear || null,
    toYear: state.toYear || null,
    types: state.types.length > 0 ? [...state.types] : null,
    scope: scopeFor(state, currentId),
    hideLiving: state.hideLiving,
    excludePersons: state.excluded.length > 0 ? [...state.excluded] : null,
  }
}

/** The year the lines are drawn up to: none at the end; whole years once the moves are flows. */
export function routeYear(slider: number, tracks: Pick<MigrationTracks, 'lastYear' | 'legCount'>): number | null {
  if (tracks.lastYear === null || slider >= tracks.lastYear) return null
  return tracks.legCount > maxRouteLines ? Math.floor(slider) : slider
}

/** The categories among the tree's placed fact types, and whether each is on for the chosen types. */
export function categorySwitches(types: readonly string[], treeTypes: readonly string[]): { category: MapCategory; on: boolean }[] {
  const active = new Set(types.length > 0 ? types : treeTypes)
  const present = new Set(treeTypes.map(categoryOf))
  return mapCategories.filter((category) => present.has(category)).map((category) => ({ category, on: treeTypes.some((type) => categoryOf(type) === category && active.has(type)) }))
}

/**
 * The types after switching a category: off removes its types, on adds the tree's types of it;
 * every type means [] (all). Null when nothing is to change: the last category cannot go off.
 */
export function toggleCategory(types: readonly string[], treeTypes: readonly string[], category: MapCategory): string[] | null {
  const active = types.length > 0 ? types : treeTypes
  const on = active.some((type) => categoryOf(type) === category)
  const next = on ? active.filter((type) => categoryOf(type) !== category) : [...new Set([...active, ...treeTypes.filter((type) => categoryOf(type) === category)])]
  if (next.length === 0) return null
  return treeTypes.every((type) => next.includes(type)) ? [] : next
}

const numberLocale = (lang: string) => (lang === 'en' ? 'en-GB' : 'nl-NL')

export function formatKm(km: number, lang: string): string {
  const digits = km < 10 ? 1 : 0
  return `${km.toLocaleString(numberLocale(lang), { minimumFractionDigits: digits, maximumFractionDigits: digits })} km`
}

// One formatter per language: a number's own toLocaleString sets up a formatter on each
// call, which the lines' side panel pays several times a slider step.
const countFormats = new Map<string, Intl.NumberFormat>()

export function formatCount(n: number, lang: string): string {
  let format = countFormats.get(lang)
  if (!format) countFormats.set(lang, (format = new Intl.NumberFormat(numberLocale(lang))))
  return format.format(n)
}

/** One year, or the first and last joined by an en dash; nothing without years. */
export function yearSpan(first: number | null, last: number | null): string {
  if (first === null || last === null) return ''
  return first === last ? String(first) : `${first}–${last}`
}

/** "Birth 3 · Death 1": the counts per fact type, largest first. */
export function typeCounts(byType: Readonly<Record<string, number>>, label: (type: string) => string): string {
  return Object.entries(byType)
    .sort((a, b) => b[1] - a[1])
    .map(([type, count]) => `${label(type)} ${count}`)
    .join(' · ')
}

/** A person's name beside the map: the display name, else the shielded mark's text, else "…". */
export function personLabel(entry: { name?: string; personName?: string; shielded?: true }, shieldedText: string): string {
  return entry.name || entry.personName || (entry.shielded ? shieldedText : '…')
}
