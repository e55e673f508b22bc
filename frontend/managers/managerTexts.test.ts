import { describe, expect, it } from 'vitest'
import { placeOwnName } from './placeOwnName'
import { yearFromText } from './yearFromText'

describe('yearFromText', () => {
  it.each([
    ['1850abc', 1850],
    ['  1795', 1795],
    ['+1600', 1600],
    ['-44 v.Chr.', -44],
    ['0', null],
    ['000', null],
    ['abc', null],
    ['', null],
    ['   ', null],
    ['ca. 1850', null],
  ])('%j gives %j', (text, year) => {
    expect(yearFromText(text)).toBe(year)
  })
})

describe('placeOwnName', () => {
  it.each([
    ['Dokkum, Friesland, Nederland', 'Dokkum'],
    ['Dokkum', 'Dokkum'],
  ])('%j gives %j', (path, name) => {
    expect(placeOwnName(path)).toBe(name)
  })
})
