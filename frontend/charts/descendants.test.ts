import { describe, expect, it } from 'vitest'
import { descendantSet } from './descendants'

describe('descendant sets', () => {
  /** Answers the children read: rows of child ids for the parent ids bound. */
  function childrenDb(links: readonly (readonly [string, string])[]) {
    return {
      query: async <T,>(_sql: string, params: unknown[] = []) =>
        links.filter(([parent]) => params.includes(parent)).map(([, child_id]) => ({ child_id }) as T),
    }
  }

  it('holds every descendant once, through every kind of link, without the person', async () => {
    const db = childrenDb([
      ['R', 'A'],
      ['R', 'B'],
      ['A', 'C'],
      ['B', 'C'],
      ['C', 'D'],
      ['X', 'R'],
    ])
    expect([...(await descendantSet(db, 'R'))].sort()).toEqual(['A', 'B', 'C', 'D'])
  })

  it('ends at a cycle and leaves the person out', async () => {
    const db = childrenDb([
      ['R', 'A'],
      ['A', 'B'],
      ['B', 'R'],
    ])
    expect([...(await descendantSet(db, 'R'))].sort()).toEqual(['A', 'B'])
  })

  it('reads at most the given number of generations', async () => {
    const chain = Array.from({ length: 100 }, (_, i) => [`P${i}`, `P${i + 1}`] as const)
    expect((await descendantSet(childrenDb(chain), 'P0')).size).toBe(60)
    expect([...(await descendantSet(childrenDb(chain), 'P0', 2))]).toEqual(['P1', 'P2'])
  })
})
