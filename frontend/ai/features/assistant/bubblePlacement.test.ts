import { describe, expect, it } from 'vitest'
import { bubblePlacement, bubblePositionKey, clampPosition, droppedPosition, readBubblePosition } from './bubblePlacement'

const size = { width: 1000, height: 800 }
const storageWith = (value: string | null) => ({ getItem: (key: string) => (key === bubblePositionKey ? value : null) })

describe('the bubble position', () => {
  it.each([
    ['inside', { right: 16, bottom: 64 }, { right: 16, bottom: 64 }],
    ['at both far limits', { right: 940, bottom: 740 }, { right: 940, bottom: 740 }],
    ['past the far edges', { right: 941, bottom: 5000 }, { right: 940, bottom: 740 }],
    ['past the near edges', { right: 15, bottom: -30 }, { right: 16, bottom: 16 }],
  ])('is kept inside the window when %s', (_, position, kept) => {
    expect(clampPosition(position, size)).toEqual(kept)
  })

  it.each([
    ['nothing stored', null, { right: 16, bottom: 64 }],
    ['broken JSON', '{', { right: 16, bottom: 64 }],
    ['a text for a number', '{"right":"9","bottom":20}', { right: 16, bottom: 64 }],
    ['a stored place', '{"right":300,"bottom":200}', { right: 300, bottom: 200 }],
  ])('reads %s', (_, stored, position) => {
    expect(readBubblePosition(storageWith(stored))).toEqual(position)
  })

  it.each([
    ['lower right: from the bottom and right, card above and to the right', { right: 500, bottom: 400 }, { bottom: '400px', right: '500px' }, true, true],
    ['upper left: from the top and left, card below and to the left', { right: 501, bottom: 401 }, { top: '355px', left: '455px' }, false, false],
    ['pulled in first', { right: 2000, bottom: 2000 }, { top: '16px', left: '16px' }, false, false],
  ])('is placed by the nearer edges in the %s', (_, position, style, cardAbove, cardAlignedRight) => {
    expect(bubblePlacement(position, size)).toEqual({ style, cardAbove, cardAlignedRight })
  })

  it('lands centred on the pointer where a drag ends', () => {
    expect(droppedPosition({ x: 900.4, y: 700.6 }, size)).toEqual({ right: 78, bottom: 77 })
  })
})
