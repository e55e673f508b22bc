import { describe, expect, it } from 'vitest'
import { placeWithCountry } from './placeCountry'

describe('places with their country', () => {
  it.each([
    ['Leiden', 'Nederland', true, 'Leiden (Nederland)'],
    ['Leiden', 'Nederland', false, 'Leiden'],
    ['Paramaribo (Suriname)', 'Nederland', true, 'Paramaribo (Suriname)'],
    ['Paramaribo (Suriname)', null, false, 'Paramaribo'],
    [' Leiden ', null, true, 'Leiden'],
    ['Nederland', 'Nederland', true, 'Nederland'],
    ['Gent ( België ) ', null, true, 'Gent (België)'],
    ['Gent ()', 'België', true, 'Gent'],
  ] as const)('%s under %s, shown %s', (text, country, show, expected) => {
    expect(placeWithCountry(text, country, show)).toBe(expected)
  })
})
