// The map panel's first read of the places, asked as the panel is called up: the back end
// then reads while the panel's code comes and mounts, where it would otherwise start only
// after. The next panel to mount takes it, once; a change of the tree's data drops it, and
// with a panel already shown none is asked.
import { useSelectionStore } from '@/editing/stores/selection'
import { protectedPersonIds } from '@/records/privacy'
import { frameState } from '@/shell/contributions/frameState'
import { useTreeStore } from '@/tree/stores/tree'
import type { TreeDb } from '@/tree/TreeDb'
import { startMapPlaces, type MapPlacesRead } from '../data/mapPlaces'
import { filterFor } from './mapChoices'
import { adoptTree, followCurrentPerson, mapViewState as state } from './mapViewState'

export interface FirstRead {
  db: TreeDb
  filterKey: string
  /** The protected persons, as the read leaves them out; none asked with the living rule off. */
  hidden: Promise<Set<string>> | null
  places: MapPlacesRead
}

let waiting: FirstRead | null = null
let shownPanels = 0
let listening = false

// The longest the workspace switch waits for the read's queries to be asked.
const maxHoldMs = 150

/**
 * Starts the read. Ends once its long queries are on their way, at the latest after
 * `maxHoldMs`: the workspace switch holds the page's thread for a while, and a read whose
 * first answers came meanwhile asked its long queries only after it.
 */
export function startMapFirstRead(): Promise<void> {
  const db = frameState.treeDb()
  if (!db || shownPanels > 0) return Promise.resolve()
  if (!listening) {
    frameState.onDataChange(() => (waiting = null))
    listening = true
  }
  // The panel settles its choices so as it mounts; settled here, its filter is this one.
  adoptTree(state, useTreeStore().tree?.db ?? null)
  const currentId = useSelectionStore().currentId
  followCurrentPerson(state, currentId)
  const filter = filterFor(state, currentId)
  // The read works out its protected set itself, beside where its parts are cut, each step
  // a turn of the page's thread sooner; the set asked beside it is the panel's for its later reads.
  const hidden = filter.hideLiving !== false ? protectedPersonIds(db) : null
  const places = startMapPlaces(db, filter)
  // A set that no panel takes fails unheard; a taken one fails to the panel's query.
  hidden?.catch(() => undefined)
  waiting = { db, filterKey: JSON.stringify(filter), hidden, places }
  return new Promise((resolve) => {
    const held = setTimeout(resolve, maxHoldMs)
    // The queries are asked in the microtasks after `asked`, all run before this task.
    void places.asked.then(() =>
      setTimeout(() => {
        clearTimeout(held)
        resolve()
      }),
    )
  })
}

/** The read asked for this tree and filter, if one is waiting; a panel takes it once. */
export function takeMapFirstRead(db: TreeDb | null, filterKey: string): FirstRead | null {
  const read = waiting
  waiting = null
  return read && read.db === db && read.filterKey === filterKey ? read : null
}

/** Counts the panels shown, so that calling up a shown panel asks nothing. */
export function mapPanelShown(): () => void {
  shownPanels++
  return () => shownPanels--
}
