import { describe, expect, it } from 'vitest'
import { stepIndex, viewerDisplay, zoomedIn, zoomedOut } from './viewerSteps'

function repeat(times: number, step: (factor: number) => number, from = 1): number {
  let factor = from
  for (let i = 0; i < times; i++) factor = step(factor)
  return factor
}

describe('stepping', () => {
  it.each([
    [2, 1, 5, 3],
    [4, 1, 5, 0],
    [0, -1, 5, 4],
    [0, 1, 1, 0],
    [0, -1, 1, 0],
  ] as const)('from %i by %i of %i gives %i', (index, step, count, expected) => {
    expect(stepIndex(index, step, count)).toBe(expected)
  })
})

describe('zoom', () => {
  it('goes up by a quarter and stops at 6, down by the same and stops at a quarter', () => {
    expect(repeat(8, zoomedIn)).toBe(5.9604644775390625)
    expect(repeat(9, zoomedIn)).toBe(6)
    expect(repeat(6, zoomedOut)).toBeCloseTo(0.262144, 12)
    expect(repeat(7, zoomedOut)).toBe(0.25)
  })

  it('does not come back to 1 once a limit has cut a step', () => {
    expect(repeat(8, zoomedOut, 6)).toBeCloseTo(1.00663296, 12)
  })
})

describe('what the viewer shows', () => {
  it.each([
    ['image/jpeg', true, 'image'],
    ['image/heic', true, 'image'],
    ['application/pdf', true, 'pdf'],
    ['audio/mpeg', true, 'audio'],
    ['video/mp4', true, 'video'],
    ['text/plain', true, 'none'],
    [null, true, 'none'],
    ['image/png', false, 'none'],
  ] as const)('%s with an address %s: %s', (mime, hasUrl, expected) => {
    expect(viewerDisplay(mime, hasUrl)).toBe(expected)
  })
})
