import { describe, expect, it } from 'vitest'
import { placeWithin } from './contextMenuPosition'

const window = { width: 1920, height: 1080 }
const menu = { width: 200, height: 300 }

describe('placeWithin', () => {
  it.each([
    ['room enough: at the pointer', 100, 100, { left: 100, top: 100 }],
    ['near the right edge: moved left, 4 px inside', 1900, 100, { left: 1716, top: 100 }],
    ['near the bottom: moved up, 4 px inside', 100, 1000, { left: 100, top: 776 }],
    ['at the top left corner: 4 px inside', 0, 0, { left: 4, top: 4 }],
  ])('%s', (_, x, y, expected) => {
    expect(placeWithin(x, y, menu, window)).toEqual(expected)
  })

  it('keeps a menu larger than the window at the top left margin', () => {
    expect(placeWithin(500, 500, { width: 3000, height: 2000 }, window)).toEqual({ left: 4, top: 4 })
  })
})
