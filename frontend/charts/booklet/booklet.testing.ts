// Pedigrees for the booklet's tests: complete ones by Kekule number, with persons
// named "P" and their number, and collapsed ones where one person holds two numbers.
import type { ParentPair } from '../queries/loadFamilyGraph'
import type { BookletPerson } from './paginate'

/** Everyone up to `generations` above the root; `same` maps a number to the number whose person stands there too. */
export function pedigree(generations: number, same: Record<number, number> = {}): { parents: Map<string, ParentPair>; people: Map<string, BookletPerson> } {
  const idOf = (n: number) => `P${same[n] ?? n}`
  const parents = new Map<string, ParentPair>()
  const people = new Map<string, BookletPerson>()
  for (let n = 1; n < 2 ** (generations + 1); n++) {
    if (same[n] !== undefined) continue
    people.set(idOf(n), { name: `P${n}`, years: `${1900 - n}–${1960 - n}` })
    if (n < 2 ** generations) parents.set(idOf(n), [idOf(2 * n), idOf(2 * n + 1)])
  }
  return { parents, people }
}
