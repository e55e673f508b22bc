// A large pedigree paged into a booklet: each page a small pedigree of a few columns;
// a line that runs off a page's last column goes on at a new page headed by the same
// person under the same number. A person met again under another number (pedigree
// collapse, or parent links in a circle) is drawn once and otherwise refers to where
// its line is, so every person's ancestors are paged once and the work stays linear.
import type { ParentPair } from '../queries/loadFamilyGraph'

export interface BookletPerson {
  name: string
  years?: string
}

export interface BookletSlot {
  /** Kekule number. */
  number: number
  /** Column on the page; 0 is the page's first person. */
  row: number
  /** Place in the column: number − rootNumber × 2^row. */
  index: number
  personId: string
  name: string
  years: string
  isRoot: boolean
  continuesOnPage?: number
  seeNumber?: number
  seePage?: number
}

export interface BookletPage {
  page: number
  rootNumber: number
  fromPage: number | null
  generations: number
  slots: BookletSlot[]
}

export interface BookletIndexEntry {
  personId: string
  name: string
  years: string
  numbers: number[]
  page: number
}

export interface Booklet {
  pages: BookletPage[]
  indexPages: BookletIndexEntry[][]
  perPage: number
}

export interface BookletInput {
  rootId: string
  parents: ReadonlyMap<string, ParentPair>
  people: ReadonlyMap<string, BookletPerson>
  generations: number
  perPage?: number
}

export const indexEntriesPerPage = 46
export const bookletLimits = { perPage: [2, 6], generations: [0, 40], defaultPerPage: 4 } as const

const clamp = (value: number, [low, high]: readonly [number, number]) => Math.min(high, Math.max(low, value))

export function paginatePedigreeBooklet(input: BookletInput): Booklet {
  const perPage = clamp(Math.floor(input.perPage ?? bookletLimits.defaultPerPage), bookletLimits.perPage)
  const generations = clamp(Math.floor(input.generations), bookletLimits.generations)
  const entry = (id: string) => input.people.get(id) ?? { name: '?' }
  // The drawing that counts: the first, or the page the person heads.
  const first = new Map<string, { number: number; page: number }>()
  const numbers = new Map<string, number[]>([[input.rootId, [1]]])
  const pages: BookletPage[] = []
  const queue: { page: BookletPage; personId: string; generation: number }[] = []

  function newPage(rootNumber: number, personId: string, generation: number, fromPage: number | null): number {
    const page: BookletPage = { page: pages.length + 1, rootNumber, fromPage, generations: perPage, slots: [] }
    pages.push(page)
    first.set(personId, { number: rootNumber, page: page.page })
    queue.push({ page, personId, generation })
    return page.page
  }

  newPage(1, input.rootId, 0, null)
  for (let next = 0; next < queue.length; next++) {
    const { page, personId, generation } = queue[next]
    let rows = [{ personId, number: page.rootNumber }]
    for (let row = 0; row < perPage && rows.length > 0; row++) {
      const nextRows: typeof rows = []
      for (const { personId: id, number } of rows) {
        const person = entry(id)
        const slot: BookletSlot = { number, row, index: number - page.rootNumber * 2 ** row, personId: id, name: person.name, years: person.years ?? '', isRoot: row === 0 }
        const drawn = first.get(id)!
        const pair = input.parents.get(id)
        if (row > 0 && drawn.number !== number) {
          slot.seeNumber = drawn.number
          slot.seePage = drawn.page
        } else if (generation + row < generations && pair && (pair[0] !== null || pair[1] !== null)) {
          if (row === perPage - 1) {
            slot.continuesOnPage = newPage(number, id, generation + row, page.page)
          } else {
            pair.forEach((parent, side) => {
              if (parent === null) return
              const parentNumber = 2 * number + side
              numbers.set(parent, [...(numbers.get(parent) ?? []), parentNumber])
              if (!first.has(parent)) first.set(parent, { number: parentNumber, page: page.page })
              nextRows.push({ personId: parent, number: parentNumber })
            })
          }
        }
        page.slots.push(slot)
      }
      rows = nextRows
    }
  }

  const collator = new Intl.Collator()
  const index = [...first].map(([id, drawn]): BookletIndexEntry => {
    const person = entry(id)
    const all = [...(numbers.get(id) ?? [drawn.number])].sort((a, b) => a - b)
    return { personId: id, name: person.name, years: person.years ?? '', numbers: all, page: drawn.page }
  })
  index.sort((a, b) => collator.compare(a.name, b.name) || a.numbers[0] - b.numbers[0])
  const indexPages: BookletIndexEntry[][] = []
  for (let start = 0; start < index.length; start += indexEntriesPerPage) indexPages.push(index.slice(start, start + indexEntriesPerPage))
  return { pages, indexPages, perPage }
}
