import { describe, expect, it } from 'vitest'
import { nextPlayValue } from './playback'

describe('time slider playback', () => {
  const span = { first: 1853, last: 1900 }
  it('jumps to the next multiple of ten with reduced motion', () => {
    expect(nextPlayValue(1853, 0, span, true)).toBe(1860)
    expect(nextPlayValue(1860, 0, span, true)).toBe(1870)
  })
  it('runs the whole span in 15 seconds, at least a year', () => {
    expect(nextPlayValue(1853, 15_000, span, false)).toBe(1900)
    expect(nextPlayValue(1853, 7_500, { first: 1853, last: 1853 }, false)).toBe(1853.5)
  })
})
