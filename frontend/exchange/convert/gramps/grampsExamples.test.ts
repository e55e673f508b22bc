import { describe, expect, it } from 'vitest'
import { placeTypeOfWord } from '../../gedcom'
import { mapGedcomToRows } from '../../import'
import { GRAMPS_EXAMPLES, GRAMPS_MISSING, grampsExampleText, grampsExamplesPresent } from '../../testing/grampsExamples'
import { grampsToGedcomTree } from '.'

const count = (text: string, element: string) => text.match(new RegExp(`<${element}[\\s>]`, 'g'))?.length ?? 0

/** Blocks of an element with its handle, read straight from the text. */
function blocks(text: string, element: string): Map<string, string> {
  const found = new Map<string, string>()
  for (const match of text.matchAll(new RegExp(`<${element} handle="([^"]+)"[^>]*?(?:/>|>([\\s\\S]*?)</${element}>)`, 'g'))) {
    found.set(match[1], match[2] ?? '')
  }
  return found
}

/** Events a person refers to as principal, or a family refers to: each of them is a fact. */
function placedEvents(text: string): Set<string> {
  const placed = new Set<string>()
  for (const inner of [...blocks(text, 'person').values(), ...blocks(text, 'family').values()]) {
    for (const match of inner.matchAll(/<eventref hlink="([^"]+)"(?: role="([^"]*)")?/g)) {
      const role = (match[2] ?? 'Primary').toLowerCase()
      if (['primary', 'bride', 'groom', 'family'].includes(role)) placed.add(match[1])
    }
  }
  return placed
}

/**
 * Places as chains of names, widest last, as the placed events name them (with
 * every wider place) and as addresses of persons name them by city, state and
 * country. Places of the same name under the same wider place are one place.
 */
function placeChains(text: string, events: Set<string>): number {
  const places = blocks(text, 'placeobj')
  const allEvents = blocks(text, 'event')
  const chains = new Set<string>()
  const addTails = (names: string[]) => {
    for (let i = 0; i < names.length; i++) chains.add(names.slice(i).join('|').toLowerCase())
  }
  for (const handle of events) {
    const names: string[] = []
    let at = /<place hlink="([^"]+)"/.exec(allEvents.get(handle) ?? '')?.[1]
    while (at !== undefined && places.has(at) && names.length < 20) {
      names.push((/<pname value="([^"]*)"/.exec(places.get(at)!)?.[1] ?? '').replace(/,/g, ' '))
      at = /<placeref hlink="([^"]+)"/.exec(places.get(at)!)?.[1]
    }
    addTails(names)
  }
  const persons = [...blocks(text, 'person').values()].join('')
  for (const match of persons.matchAll(/<address>([\s\S]*?)<\/address>/g)) {
    const field = (name: string) => new RegExp(`<${name}>([^<]*)</${name}>`).exec(match[1])?.[1].trim() ?? ''
    if (field('city') !== '') addTails(['city', 'state', 'country'].map(field).filter((name) => name !== ''))
  }
  return chains.size
}

/** Places the placed events name, with every wider place. */
function reachedPlaces(text: string, events: Set<string>): Set<string> {
  const places = blocks(text, 'placeobj')
  const allEvents = blocks(text, 'event')
  const reached = new Set<string>()
  for (const handle of events) {
    let at = /<place hlink="([^"]+)"/.exec(allEvents.get(handle) ?? '')?.[1]
    while (at !== undefined && places.has(at) && !reached.has(at)) {
      reached.add(at)
      at = /<placeref hlink="([^"]+)"/.exec(places.get(at)!)?.[1]
    }
  }
  return reached
}

describe.skipIf(!grampsExamplesPresent)(grampsExamplesPresent ? 'Gramps XML written by Gramps' : `Gramps XML written by Gramps (skipped: ${GRAMPS_MISSING})`, () => {
  // Gramps' example holds two thousand persons: ample time on a loaded machine.
  it.each([['example.gramps', GRAMPS_EXAMPLES.example], ['data.gramps', GRAMPS_EXAMPLES.data]])(
    '%s gives the persons, families, events and places it holds',
    { timeout: 60_000 },
    (_name, path) => {
      const text = grampsExampleText(path)
      const converted = grampsToGedcomTree(text)
      const model = mapGedcomToRows(converted.doc)
      expect(converted.version).toBe('1.7.1')
      expect(model.stats.persons).toBe(count(text, 'person'))
      expect(model.stats.families).toBe(count(text, 'family'))

      const events = placedEvents(text)
      const carriedEvents = model.rows.extensions.filter((row) => row.tag === '_GRAMPS_EVENT' && row.target_type === 'tree')
      expect(events.size + carriedEvents.length).toBe(count(text, 'event'))
      expect(model.rows.facts.length).toBeGreaterThanOrEqual(events.size)

      expect(model.stats.places).toBe(placeChains(text, events))
      // A place is kept whole besides only when no event reaches it or the tree has no type for its own.
      const carried = model.rows.extensions.filter((row) => row.tag === '_GRAMPS_PLACEOBJ').map((row) => /handle="([^"]+)"/.exec(String(row.value ?? row.raw_lines))![1])
      const typeless = [...text.matchAll(/<placeobj handle="([^"]+)"[^>]*? type="([^"]*)"/g)].filter((place) => placeTypeOfWord(place[2]) === undefined).map((place) => place[1])
      const reached = reachedPlaces(text, events)
      const used = new Set([...blocks(text, 'event').values()].map((inner) => /<place hlink="([^"]+)"/.exec(inner)?.[1]))
      const places = blocks(text, 'placeobj')
      const otherReason = (handle: string) => {
        const inner = places.get(handle)!
        const elements = [...inner.matchAll(/<(\w+)/g)].map((element) => element[1])
        const times = (name: string) => elements.filter((element) => element === name).length
        return (
          elements.some((element) => !['pname', 'ptitle', 'placeref', 'coord'].includes(element)) ||
          times('pname') > 1 || times('placeref') > 1 || (times('coord') > 0 && !used.has(handle))
        )
      }
      expect(carried.filter((handle) => reached.has(handle) && !typeless.includes(handle) && !otherReason(handle))).toEqual([])
      expect(carried.length).toBeLessThan(count(text, 'placeobj'))
      expect(model.rows.places.filter((place) => /,|\s\s/.test(String(place.name)))).toEqual([])

      // Each parent of a childref whose bond the tree has a type for is linked with that type.
      const bonds = [...text.matchAll(/<childref [^>]*>/g)].flatMap(([element]) => [...element.matchAll(/ ([fm]rel)="([^"]*)"/g)].map((bond) => bond[2]))
      const fitting = bonds.filter((bond) => ['adopted', 'stepchild', 'foster', 'unknown'].includes(bond.toLowerCase()))
      expect(model.rows.parent_child.filter((link) => link.type !== 'biological')).toHaveLength(fitting.length)

      const { total, mapped, extensions, skipped } = model.accounting
      expect(mapped + extensions + skipped).toBe(total)
    },
  )
})
