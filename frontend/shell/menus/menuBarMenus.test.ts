import { describe, expect, it } from 'vitest'
import { shownItems } from './menuBarMenus'

const only = (...available: string[]) => (item: string) => available.includes(item)

describe('shownItems', () => {
  it.each([
    ['all available', ['a', '-', 'b'], only('a', 'b'), ['a', '-', 'b']],
    ['a group left empty drops its separator', ['a', '-', 'x', '-', 'b'], only('a', 'b'), ['a', '-', 'b']],
    ['no separator before the first shown item', ['x', '-', 'a'], only('a'), ['a']],
    ['no separator after the last shown item', ['a', '-', 'x'], only('a'), ['a']],
    ['nothing available', ['x', '-', 'y'], only(), []],
  ])('%s', (_, items, available, expected) => {
    expect(shownItems(items, available)).toEqual(expected)
  })
})
