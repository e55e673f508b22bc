import { describe, expect, it } from 'vitest'
import { useBackend } from '../../tests/support/channel'
import { insertRows } from '@/records/testing/recordRows'
import { useStoreTree } from '@/tree/testing/storeTree'
import { descendantDepths, descendantSet } from './descendants'

const { home } = useBackend()

const tree = useStoreTree(home, 'Familie Visser')

/** Parent and child pairs, with the persons they name. */
async function links(pairs: readonly (readonly [string, string, string?])[]): Promise<void> {
  const ids = [...new Set(pairs.flatMap(([parent, child]) => [parent, child]))]
  await insertRows(tree(), [
    ['persons', ids.map((id) => ({ id }))],
    ['parent_child', pairs.map(([parent, child, type = 'biological']) => ({ id: `${parent}>${child}`, parent_id: parent, child_id: child, type }))],
  ])
}

describe('descendant sets', () => {
  it('holds every descendant once at its nearest generation, through every kind of link, without the person', async () => {
    await links([
      ['R', 'A'],
      ['R', 'B', 'adoptive'],
      ['A', 'C'],
      ['B', 'C'],
      ['C', 'D'],
      ['R', 'D'],
      ['X', 'R'],
    ])
    expect([...(await descendantSet(tree(), 'R'))].sort()).toEqual(['A', 'B', 'C', 'D'])
    expect(await descendantDepths(tree(), 'R')).toEqual(new Map([['A', 1], ['B', 1], ['C', 2], ['D', 1]]))
  })

  it('ends at a cycle and leaves the person out', async () => {
    await links([
      ['R', 'A'],
      ['A', 'B'],
      ['B', 'R'],
    ])
    expect([...(await descendantSet(tree(), 'R'))].sort()).toEqual(['A', 'B'])
  })

  it('reads at most the given number of generations', async () => {
    await links(Array.from({ length: 100 }, (_, i) => [`P${i}`, `P${i + 1}`] as const))
    expect((await descendantSet(tree(), 'P0')).size).toBe(60)
    expect([...(await descendantSet(tree(), 'P0', 2))].sort()).toEqual(['P1', 'P2'])
  })
})
