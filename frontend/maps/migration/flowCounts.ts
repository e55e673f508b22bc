// The persons per flow at a year, moved from the year asked last by the entries that lie
// between the two, so that a step of the time slider costs what it changes rather than a
// count of every move. Counts are kept by the flow's place in name order, so that the
// largest flows come out of one pass in the order they are shown.
import { countUpTo, type FlowIndex } from './flowIndex'

export interface FlowsAtYear {
  /** Flow numbers in the order they are shown: most persons first, ties by start and end place. */
  shown: Int32Array
  /** Persons of each shown flow. */
  persons: Int32Array
  flowCount: number
  legs: number
}

interface FlowCounts {
  /** Entries of the index counted so far (the first ones by year, or all of them). */
  entries: number
  /** The name position of each flow. */
  positionOf: Int32Array
  /** The name position of each entry's flow, by year; made when a year before the last is asked for. */
  entryPositions: Int32Array | null
  /** Persons per flow, by name position. */
  persons: Int32Array
  /** How many flows have each number of persons; the zero slot is not kept. */
  flowsWith: Int32Array
  largest: number
  flowCount: number
}

const countsOf = new WeakMap<FlowIndex, FlowCounts>()

// Walked by index: these run once per set of tracks, before the engine has optimised them,
// when a typed list's iterator or callbacks cost several times the loop's own work.

function startCounts(index: FlowIndex): FlowCounts {
  const { byName, entriesOfEveryYear } = index
  const positionOf = new Int32Array(byName.length)
  for (let position = 0; position < byName.length; position++) positionOf[byName[position]] = position
  // A flow has at most one entry per person, so no flow has more persons than entries.
  const entriesPerFlow = new Int32Array(byName.length)
  let most = 0
  for (let entry = 0; entry < entriesOfEveryYear.length; entry++) most = Math.max(most, ++entriesPerFlow[entriesOfEveryYear[entry]])
  return {
    entries: 0,
    positionOf,
    entryPositions: null,
    persons: new Int32Array(byName.length),
    flowsWith: new Int32Array(most + 1),
    largest: 0,
    flowCount: 0,
  }
}

function positionsByYear(counts: FlowCounts, index: FlowIndex): Int32Array {
  if (counts.entryPositions) return counts.entryPositions
  const { entryFlows } = index
  const positions = new Int32Array(entryFlows.length)
  for (let entry = 0; entry < entryFlows.length; entry++) positions[entry] = counts.positionOf[entryFlows[entry]]
  return (counts.entryPositions = positions)
}

/** Counts one more person of the flow at the name position. */
function countIn(counts: FlowCounts, position: number): void {
  const had = counts.persons[position]++
  if (had === 0) counts.flowCount++
  else counts.flowsWith[had]--
  counts.flowsWith[had + 1]++
  if (had + 1 > counts.largest) counts.largest = had + 1
}

/**
 * Counts from nothing to every entry, in the entries' own order: the counts of all of them
 * are the same in any order, so the entries need not be put in year order for them.
 */
function countEvery(counts: FlowCounts, index: FlowIndex): void {
  const { entriesOfEveryYear } = index
  for (let entry = 0; entry < entriesOfEveryYear.length; entry++) countIn(counts, counts.positionOf[entriesOfEveryYear[entry]])
  counts.entries = entriesOfEveryYear.length
}

function countTo(counts: FlowCounts, entries: number, entryPositions: Int32Array): void {
  const { persons, flowsWith } = counts
  while (counts.entries < entries) countIn(counts, entryPositions[counts.entries++])
  while (counts.entries > entries) {
    const had = persons[entryPositions[--counts.entries]]--
    flowsWith[had]--
    if (had === 1) counts.flowCount--
    else flowsWith[had - 1]++
  }
  while (counts.largest > 0 && flowsWith[counts.largest] === 0) counts.largest--
}

/** The flows at the year (every year when null), at most `maximum` of them. */
export function flowsAt(index: FlowIndex, year: number | null, maximum: number): FlowsAtYear {
  const limit = year ?? Infinity
  let counts = countsOf.get(index)
  if (!counts) countsOf.set(index, (counts = startCounts(index)))
  const entries = year === null ? index.entriesOfEveryYear.length : countUpTo(index.entryYears, limit)
  // Every year again, once counted, puts nothing in year order.
  if (year === null && counts.entries === 0) countEvery(counts, index)
  else if (counts.entries !== entries) countTo(counts, entries, positionsByYear(counts, index))
  const { persons, flowsWith, largest } = counts

  // The smallest number of persons shown, and how many flows with it make up the maximum.
  let least = largest
  const wanted = Math.min(maximum, counts.flowCount)
  let above = 0
  while (least > 0 && above + flowsWith[least] < wanted) above += flowsWith[least--]
  const atLeast = wanted - above
  // Where each number of persons starts in the shown list.
  const next = new Int32Array(largest + 2)
  for (let count = largest; count > least; count--) next[count - 1] = next[count] + flowsWith[count]
  const shown = new Int32Array(wanted)
  const shownPersons = new Int32Array(wanted)
  let takenAbove = 0
  let takenLeast = 0
  for (let position = 0; position < persons.length && (takenAbove < above || takenLeast < atLeast); position++) {
    const count = persons[position]
    if (count < least) continue
    if (count === least) {
      if (takenLeast === atLeast) continue
      takenLeast++
    } else takenAbove++
    const at = next[count]++
    shown[at] = index.byName[position]
    shownPersons[at] = count
  }
  return { shown, persons: shownPersons, flowCount: counts.flowCount, legs: year === null ? index.legCount : countUpTo(index.arrivals, limit) }
}
