// The map panel's choices, kept at module level so that they survive closing and
// reopening the panel until the program ends.
import { reactive } from 'vue'
import type { MapMode, MapPreset } from '../data/categories'
import type { MapScopeKind } from '../data/mapFilter'

export interface MapViewState {
  fromYear: number | null
  toYear: number | null
  types: string[]
  scopeKind: MapScopeKind
  generations: number | null
  groupId: string
  hideLiving: boolean
  mode: MapMode
  heat: { radius: number; opacity: number }
  preset: MapPreset['id'] | null
  globe: boolean
  lines: boolean
  selectedId: string | null
  excluded: string[]
  scopeChosen: boolean
  /** The tree handle these choices belong to. */
  tree: object | null
  globeRequest: number
}

export function defaultMapViewState(): MapViewState {
  return {
    fromYear: null,
    toYear: null,
    types: [],
    scopeKind: 'person',
    generations: null,
    groupId: '',
    hideLiving: true,
    mode: 'clusters',
    heat: { radius: 25, opacity: 0.8 },
    preset: null,
    globe: false,
    lines: false,
    selectedId: null,
    excluded: [],
    scopeChosen: false,
    tree: null,
    globeRequest: 0,
  }
}

export const mapViewState = reactive(defaultMapViewState())

/** A panel made for another tree than the choices belong to keeps the filter but drops what named that tree's records. */
export function adoptTree(state: MapViewState, tree: object | null): void {
  if (state.tree === tree) return
  state.tree = tree
  state.selectedId = null
  state.excluded = []
  state.groupId = ''
  if (state.scopeKind === 'group') state.scopeKind = 'all'
}

/** A current person narrows the map to that person until the user chooses a scope; without one, a scope of a person is the whole tree. */
export function followCurrentPerson(state: MapViewState, currentId: string | null): void {
  if (currentId !== null && !state.scopeChosen) state.scopeKind = 'person'
  if (currentId === null && ['person', 'ancestors', 'descendants'].includes(state.scopeKind)) state.scopeKind = 'all'
}
