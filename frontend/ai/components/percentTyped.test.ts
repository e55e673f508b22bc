import { describe, expect, it } from 'vitest'
import { percentTyped } from './percentTyped'

describe('percentTyped', () => {
  it.each([
    ['-1', 0],
    ['0', 0],
    ['79.6', 80],
    ['100', 100],
    ['101', 100],
    ['', 80],
    ['abc', 80],
  ])('reads %j as %d percent', (typed, percent) => {
    expect(percentTyped(typed, 80)).toBe(percent)
  })
})
