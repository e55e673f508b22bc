// Kekule numbers: the root is 1, the father of n is 2n and the mother 2n + 1, so an
// ancestor reached along several lines (pedigree collapse) holds several numbers.
//
// Lines are followed one by one, which can grow as 2^g in generation g. Two limits
// keep the walk linear in the number of ancestors and free of loops:
// - at most `numbersPerPerson` numbers per person, the smallest ones: a line that
//   reaches a person who already holds that many is not followed further (every
//   ancestor is still found through the lines that are kept, with its smallest numbers);
// - a line stops where it reaches a person already on that same line (parent links
//   that run in a circle), so nobody becomes their own ancestor.
// With at most 40 generations every number stays an exact integer (below 2^41).
import type { TreeDb } from '@/tree/TreeDb'
import { loadParentRows, type ParentRow } from './queries/parentRows'

export const kekuleLimits = { maxGenerations: 40, numbersPerPerson: 32 }

export interface KekuleResult {
  /** Person id → that person's numbers, ascending; the root holds [1]. */
  kekule: Map<string, number[]>
  /** The number of generations in which at least one ancestor was found. */
  generations: number
}

/** Reads the parent rows of a set of children, in their link order. */
export type ParentReader = (childIds: string[]) => Promise<ParentRow[]>

/** The generation of a number: 1 is 0, 2 and 3 are 1, 4 to 7 are 2. */
export function generationOf(n: number): number {
  let g = Math.floor(Math.log2(n))
  if (2 ** g > n) g--
  else if (2 ** (g + 1) <= n) g++
  return g
}

/** True when the line `n` passes through the number `m` before it ends. */
function passesThrough(n: number, m: number): boolean {
  const steps = generationOf(n) - generationOf(m)
  return steps > 0 && Math.floor(n / 2 ** steps) === m
}

/**
 * Father: the first parent of sex M, else the first of sex U. Mother: the first of
 * sex F, else the first of sex U other than the father.
 */
export function fatherAndMother(rows: readonly ParentRow[]): [string | null, string | null] {
  const father = rows.find((row) => row.sex === 'M') ?? rows.find((row) => row.sex === 'U')
  const mother = rows.find((row) => row.sex === 'F') ?? rows.find((row) => row.sex === 'U' && row !== father)
  return [father?.parent_id ?? null, mother?.parent_id ?? null]
}

function groupByChild(rows: readonly ParentRow[]): Map<string, ParentRow[]> {
  const byChild = new Map<string, ParentRow[]>()
  for (const row of rows) {
    const list = byChild.get(row.child_id)
    if (list) list.push(row)
    else byChild.set(row.child_id, [row])
  }
  return byChild
}

/** The Kekule numbers of the root's ancestors, one read per generation. */
export async function walkKekule(rootId: string, readParents: ParentReader, limits = kekuleLimits): Promise<KekuleResult> {
  const kekule = new Map<string, number[]>([[rootId, [1]]])
  // Kept in ascending number order, so every person takes its smallest numbers first.
  let frontier: { id: string; n: number }[] = [{ id: rootId, n: 1 }]
  let generations = 0
  for (let round = 0; round < limits.maxGenerations && frontier.length > 0; round++) {
    const byChild = groupByChild(await readParents([...new Set(frontier.map((line) => line.id))]))
    const next: { id: string; n: number }[] = []
    for (const { id, n } of frontier) {
      const [father, mother] = fatherAndMother(byChild.get(id) ?? [])
      for (const [parent, number] of [
        [father, 2 * n],
        [mother, 2 * n + 1],
      ] as const) {
        if (parent === null) continue
        const numbers = kekule.get(parent) ?? []
        if (numbers.length >= limits.numbersPerPerson || numbers.some((m) => passesThrough(number, m))) continue
        numbers.push(number)
        kekule.set(parent, numbers)
        next.push({ id: parent, n: number })
      }
    }
    if (next.length > 0) generations = round + 1
    frontier = next
  }
  return { kekule, generations }
}

export function kekuleNumbers(db: Pick<TreeDb, 'query'>, personId: string, maxGenerations = kekuleLimits.maxGenerations): Promise<KekuleResult> {
  return walkKekule(personId, (ids) => loadParentRows(db, ids), { ...kekuleLimits, maxGenerations })
}

/** "4, 12": the numbers ascending; empty for none. */
export function kekuleListText(numbers: readonly number[] | null | undefined): string {
  return numbers ? [...numbers].sort((a, b) => a - b).join(', ') : ''
}
