import { describe, expect, it } from 'vitest'
import { containsPattern, prefixPattern } from './likePattern'

describe('LIKE patterns', () => {
  it.each([
    ['lei', '%lei%', 'lei%'],
    ['50%', '%50\\%%', '50\\%%'],
    ['a_b', '%a\\_b%', 'a\\_b%'],
    ['c:\\x', '%c:\\\\x%', 'c:\\\\x%'],
    ['', '%%', '%'],
  ])('escape %s', (text, contains, prefix) => {
    expect(containsPattern(text)).toBe(contains)
    expect(prefixPattern(text)).toBe(prefix)
  })
})
