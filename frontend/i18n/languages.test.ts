import { describe, expect, it } from 'vitest'
import { contentLanguage, interfaceLanguage } from './languages'

describe('contentLanguage', () => {
  it.each([
    ['en', 'en'],
    ['nl', 'nl'],
    ['fy', 'nl'],
    ['de', 'nl'],
    ['', 'nl'],
  ])('%j reads the %s half of a pair kept in code', (code, expected) => {
    expect(contentLanguage(code)).toBe(expected)
  })
})

describe('interfaceLanguage', () => {
  it.each([
    ['nl', 'nl'],
    ['en', 'en'],
    ['fy', 'fy'],
    ['de', 'nl'],
    ['EN', 'nl'],
    ['', 'nl'],
  ])('a stored %j shows the interface in %s', (code, expected) => {
    expect(interfaceLanguage(code)).toBe(expected)
  })
})
