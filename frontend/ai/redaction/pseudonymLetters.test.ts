import { describe, expect, it } from 'vitest'
import { pseudonymLetters } from './pseudonymLetters'

describe('pseudonymLetters', () => {
  it.each([
    [0, 'A'],
    [25, 'Z'],
    [26, 'AA'],
    [27, 'AB'],
    [51, 'AZ'],
    [52, 'BA'],
    [701, 'ZZ'],
    [702, 'AAA'],
    [18_277, 'ZZZ'],
    [18_278, 'AAAA'],
  ])('gives %i the letters %s', (n, letters) => {
    expect(pseudonymLetters(n)).toBe(letters)
  })

  it('gives every count its own letters', () => {
    const seen = new Set(Array.from({ length: 20_000 }, (_, n) => pseudonymLetters(n)))
    expect(seen.size).toBe(20_000)
  })

  it.each([-1, 1.5, Number.NaN])('refuses %d', (n) => {
    expect(() => pseudonymLetters(n)).toThrow(RangeError)
  })
})
