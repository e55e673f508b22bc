import { describe, expect, it } from 'vitest'
import { fatherAndMother, kekuleLimits, kekuleListText, walkKekule } from './kekule'
import type { ParentRow } from './queries/parentRows'

/** Parent links as [child, parent, sex of the parent], in link order. */
type Link = readonly [string, string, string]

/** Reads the links as the database would, counting the reads. */
function linksReader(links: readonly Link[]) {
  const reads: string[][] = []
  const read = async (ids: string[]): Promise<ParentRow[]> => {
    reads.push(ids)
    const wanted = new Set(ids)
    return links.filter(([child]) => wanted.has(child)).map(([child_id, parent_id, sex]) => ({ child_id, parent_id, sex }))
  }
  return { read, reads }
}

const numbersOf = async (links: readonly Link[], root = 'R') => Object.fromEntries((await walkKekule(root, linksReader(links).read)).kekule)

/**
 * A pedigree where every generation is one couple, the parents of both persons of the
 * generation below: F0 and M0 are R's parents, Fg and Mg the parents of F(g-1) and M(g-1).
 * Generation g + 1 holds 2^g lines through Fg, but there are only two persons.
 */
function ladder(generations: number): Link[] {
  const links: Link[] = [
    ['R', 'F0', 'M'],
    ['R', 'M0', 'F'],
  ]
  for (let g = 1; g < generations; g++) {
    for (const child of [`F${g - 1}`, `M${g - 1}`]) links.push([child, `F${g}`, 'M'], [child, `M${g}`, 'F'])
  }
  return links
}

describe('Kekule numbers', () => {
  it('numbers father 2n and mother 2n + 1, generation by generation', async () => {
    const links: Link[] = [
      ['R', 'F', 'M'],
      ['R', 'M', 'F'],
      ['F', 'FF', 'M'],
      ['M', 'MM', 'F'],
    ]
    expect(await numbersOf(links)).toEqual({ R: [1], F: [2], M: [3], FF: [4], MM: [7] })
  })

  it('gives a shared ancestor of cousin parents both numbers', async () => {
    const links: Link[] = [
      ['R', 'F', 'M'],
      ['R', 'M', 'F'],
      ['F', 'G', 'M'],
      ['M', 'X', 'M'],
      ['X', 'G', 'M'],
    ]
    const result = await walkKekule('R', linksReader(links).read)
    expect(result.kekule.get('G')).toEqual([4, 12])
    expect(kekuleListText(result.kekule.get('G'))).toBe('4, 12')
    expect(result.generations).toBe(3)
  })

  it.each([
    ['two of sex U: the first is the father', [['c', 'a', 'U'], ['c', 'b', 'U']], ['a', 'b']],
    ['a man after a woman still is the father', [['c', 'w', 'F'], ['c', 'm', 'M']], ['m', 'w']],
    ['a U parent fills the missing mother', [['c', 'm', 'M'], ['c', 'u', 'U']], ['m', 'u']],
    ['two men: only the first is numbered', [['c', 'm1', 'M'], ['c', 'm2', 'M']], ['m1', null]],
  ] as const)('%s', (_, rows, pair) => {
    expect(fatherAndMother(rows.map(([child_id, parent_id, sex]) => ({ child_id, parent_id, sex })))).toEqual(pair)
  })

  it('ends the walk at a parent cycle, nobody becoming their own ancestor', async () => {
    const links: Link[] = [
      ['R', 'A', 'M'],
      ['A', 'B', 'M'],
      ['B', 'R', 'M'],
      ['S', 'S', 'F'],
    ]
    const cycle = linksReader(links)
    const result = await walkKekule('R', cycle.read)
    expect(Object.fromEntries(result.kekule)).toEqual({ R: [1], A: [2], B: [4] })
    expect(result.generations).toBe(2)
    expect(cycle.reads).toHaveLength(3)
    expect(await numbersOf(links, 'S')).toEqual({ S: [1] })
  })

  it('numbers a 40-generation pedigree of one couple per generation without blowing up', async () => {
    const reader = linksReader(ladder(45))
    const { kekule, generations } = await walkKekule('R', reader.read)
    const cap = kekuleLimits.numbersPerPerson
    expect(generations).toBe(40)
    expect(reader.reads).toHaveLength(40)
    expect(kekule.size).toBe(1 + 2 * 40)
    for (const g of [0, 4, 5, 19, 39]) {
      // Fg's lines are the even numbers of generation g + 1; it keeps the smallest ones.
      const count = Math.min(2 ** g, cap)
      const first = 2 ** (g + 1)
      expect(kekule.get(`F${g}`)).toEqual(Array.from({ length: count }, (_, i) => first + 2 * i))
      expect(kekule.get(`M${g}`)).toEqual(Array.from({ length: count }, (_, i) => first + 1 + 2 * i))
    }
    // The deepest numbers stay exact integers.
    expect(Number.isSafeInteger(kekule.get('M39')!.at(-1)!)).toBe(true)
  })

  it('stops at the generation limit', async () => {
    const { kekule, generations } = await walkKekule('R', linksReader(ladder(10)).read, { ...kekuleLimits, maxGenerations: 3 })
    expect(generations).toBe(3)
    expect(kekule.has('F2')).toBe(true)
    expect(kekule.has('F3')).toBe(false)
  })

  it('lists nothing as empty text', () => {
    expect(kekuleListText(undefined)).toBe('')
    expect(kekuleListText([])).toBe('')
  })
})
