import { describe, expect, it } from 'vitest'
import { isImageMime } from './imageMime'

describe('isImageMime', () => {
  it.each([
    [null, false],
    ['', false],
    ['application/pdf', false],
    ['image/heic', true],
  ])('isImageMime(%s) is %s', (mime, expected) => {
    expect(isImageMime(mime)).toBe(expected)
  })
})
