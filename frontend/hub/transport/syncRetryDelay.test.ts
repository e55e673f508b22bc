import { describe, expect, it } from 'vitest'
import { syncRetryDelay } from './syncRetryDelay'

describe('the pause before the next sync cycle', () => {
  it.each([
    [0, 30_000],
    [1, 5_000],
    [2, 10_000],
    [3, 20_000],
    [6, 160_000],
    [7, 300_000],
    [12, 300_000],
    [5000, 300_000],
  ])('after %i failures in a row is %i ms', (failures, delay) => {
    expect(syncRetryDelay(failures)).toBe(delay)
  })
})
