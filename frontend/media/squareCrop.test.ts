import { describe, expect, it } from 'vitest'
import { squareCrop } from './squareCrop'

describe('the largest square of a picture', () => {
  it.each([
    [300, 600, 0.25, { x: 0, y: 75, side: 300 }],
    [600, 300, 0.25, { x: 150, y: 0, side: 300 }],
    [300, 600, 0.5, { x: 0, y: 150, side: 300 }],
    [200, 200, 0.5, { x: 0, y: 0, side: 200 }],
  ])('of %i × %i with %f of the spare height above', (width, height, topShare, expected) => {
    expect(squareCrop(width, height, topShare)).toEqual(expected)
  })
})
