import { describe, expect, it } from 'vitest'
import { childNumber, clampGenerations, requirePerson, romanNumeral } from './reportHelpers'

describe('report helpers', () => {
  it.each([
    [0, 4],
    [-3, 4],
    [undefined, 4],
    [7, 7],
    [40, 40],
    [41, 40],
    [55, 40],
  ])('clamps %s generations to %s', (value, expected) => {
    expect(clampGenerations(value, 4)).toBe(expected)
  })

  it.each([
    [0, 'I'],
    [1, 'I'],
    [4, 'IV'],
    [9, 'IX'],
    [14, 'XIV'],
    [40, 'XL'],
    [1994, 'MCMXCIV'],
  ])('writes %s as %s', (n, expected) => {
    expect(romanNumeral(n)).toBe(expected)
  })

  it.each([
    ['aboville', '1', 1, '1.1'],
    ['aboville', '1.3', 10, '1.3.10'],
    ['henry', '1', 9, '19'],
    ['henry', '1', 10, '1A'],
    ['henry', '12', 1, '121'],
    ['henry', '1', 35, '1Z'],
    ['henry', '1', 36, '1(36)'],
    ['other', '1', 2, '12'],
  ])('numbers in %s the child of %s at %s as %s', (style, parent, k, expected) => {
    expect(childNumber(style, parent, k)).toBe(expected)
  })

  it('refuses a build without a person', () => {
    expect(() => requirePerson({ personId: null })).toThrow('this report needs a person')
    expect(() => requirePerson({ personId: '' })).toThrow('this report needs a person')
    expect(requirePerson({ personId: 'p' })).toBe('p')
  })
})
