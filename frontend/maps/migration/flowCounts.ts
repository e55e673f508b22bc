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
  /** Entries of the index counted so far (the first ones by year). */
  entries: number
  /** The name position of each entry's flow. */
  entryPositions: Int32Array
  /** Persons per flow, by name position. */
  persons: Int32Array
  /** How many flows have each number of persons; the zero slot is not kept. */
  flowsWith: Int32Array
  largest: number
  flowCount: number
}

const countsOf = new WeakMap<FlowIndex, FlowCounts>()

function startCounts(index: FlowIndex): FlowCounts {
  // Walked by index: this runs once per set of tracks, before the engine has optimised it,
  // when a typed list's iterator or callbacks cost several times the loop's own work.
  const { byName, entryFlows } = index
  const positionOf = new Int32Array(byName.length)
  for (let position = 0; position < byName.length; position++) positionOf[byName[position]] = position
  // A flow has at most one entry per person, so no flow has more persons than entries.
  const entriesPerFlow = new Int32Array(byName.length)
  const entryPositions = new Int32Array(entryFlows.length)
  let most = 0
  for (let entry = 0; entry < entryFlows.length; entry++) {
    const flow = entryFlows[entry]
    most = Math.max(most, ++entriesPerFlow[flow])
    entryPositions[entry] = positionOf[flow]
  }
  return {
    entries: 0,
    entryPositions,
    persons: new Int32Array(index.byName.length),
    flowsWith: new Int32Array(most + 1),
    largest: 0,
    flowCount: 0,
  }
}

function countTo(counts: FlowCounts, entries: number): void {
  const { entryPositions, persons, flowsWith } = counts
  while (counts.entries < entries) {
    const had = persons[entryPositions[counts.entries++]]++
    if (had === 0) counts.flowCount++
    else flowsWith[had]--
    flowsWith[had + 1]++
    if (had + 1 > counts.largest) counts.largest = had + 1
  }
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
  countTo(counts, countUpTo(index.entryYears, limit))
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
  return { shown, persons: shownPersons, flowCount: counts.flowCount, legs: countUpTo(index.arrivals, limit) }
}
