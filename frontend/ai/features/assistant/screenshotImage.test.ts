import { describe, expect, it } from 'vitest'
import { scaledSize } from './screenshotImage'

describe('the size a screenshot is sent at', () => {
  it.each([
    ['a longer side of 1568 as it is', 1568, 900, 1568, 900],
    ['one pixel more made smaller', 1569, 1000, 1568, 999],
    ['a tall picture by its height', 1000, 3136, 500, 1568],
    ['a small picture never enlarged', 640, 480, 640, 480],
  ])('keeps %s', (_, width, height, sentWidth, sentHeight) => {
    expect(scaledSize(width, height)).toEqual({ width: sentWidth, height: sentHeight })
  })
})
