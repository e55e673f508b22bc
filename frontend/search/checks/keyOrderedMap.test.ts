import { describe, expect, it } from 'vitest'
import { KeyOrderedMap } from './keyOrderedMap'

/** A small deterministic stream of numbers in [0, 1). */
function random(seed: number): () => number {
  let state = seed
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648
    return state / 2147483648
  }
}

/** What a plain map holds, in key order. */
const inKeyOrder = <V,>(map: Map<string, V>) => [...map.entries()].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))

describe('a key-ordered map', () => {
  it.each([
    ['keys mostly in order, a few deleted', 0.9, 0.05],
    ['keys in any order, many deleted and added again', 0.2, 0.45],
  ])('holds what a map holds, in key order: %s', (_, inOrder, deletes) => {
    const next = random(7)
    const table = new KeyOrderedMap<number>()
    const plain = new Map<string, number>()
    let counter = 0
    for (let step = 0; step < 6_000; step++) {
      const roll = next()
      // Ids such as "I00042", "p0000123-copy" and ones with characters past the basic plane.
      const key = roll < inOrder ? `I${String(counter++).padStart(5, '0')}` : [`I${String(Math.floor(next() * counter)).padStart(5, '0')}`, `p${Math.floor(next() * 90)}-copy`, `\u{1F600}${Math.floor(next() * 9)}`, `\uE000${Math.floor(next() * 9)}`][Math.floor(next() * 4)]
      if (next() < deletes) expect(table.delete(key)).toBe(plain.delete(key))
      else {
        table.set(key, step)
        plain.set(key, step)
      }
    }
    expect(table.size).toBe(plain.size)
    expect([...table]).toEqual(inKeyOrder(plain))
    expect([...table.keys()]).toEqual(inKeyOrder(plain).map(([key]) => key))
    for (const [key, value] of plain) expect([table.has(key), table.get(key)]).toEqual([true, value])
    expect(table.get('absent')).toBeUndefined()
    table.clear()
    expect([table.size, [...table.values()]]).toEqual([0, []])
  })

  it('walks past keys deleted meanwhile, also once the deleted ones were cleared away', () => {
    const keys = Array.from({ length: 3_000 }, (_, i) => `k${String(i).padStart(4, '0')}`)
    const table = new KeyOrderedMap<number>(keys.map((key, i) => [key, i] as const))
    const walked: string[] = []
    for (const [key, value] of table) {
      walked.push(`${key}=${value}`)
      if (key === 'k0000') for (const other of keys.slice(1, 2_500)) table.delete(other)
    }
    expect(walked).toEqual(['k0000=0', ...keys.slice(2_500).map((key, i) => `${key}=${2_500 + i}`)])
  })

  it('walks on unshaken when a key is added before the walk has reached its place', () => {
    const table = new KeyOrderedMap<number>(['b', 'd', 'f'].map((key, i) => [key, i] as const))
    const walked: string[] = []
    for (const key of table.keys()) {
      walked.push(key)
      if (key === 'b') table.set('a', 9)
    }
    expect(walked).toEqual(['b', 'd', 'f'])
    expect([...table.keys()]).toEqual(['a', 'b', 'd', 'f'])
  })
})
