import { describe, expect, it } from 'vitest'
import { movedBefore } from './movedBefore'

describe('moving a media card before another', () => {
  it.each([
    ['A on C', 'A', 'C', ['B', 'A', 'C']],
    ['C on A', 'C', 'A', ['C', 'A', 'B']],
    ['A on B', 'A', 'B', ['A', 'B', 'C']],
    ['a card on itself', 'B', 'B', ['A', 'B', 'C']],
    ['a card that is gone', 'X', 'A', ['A', 'B', 'C']],
  ])('%s', (_case, moved, target, expected) => {
    expect(movedBefore(['A', 'B', 'C'], moved, target)).toEqual(expected)
  })
})
