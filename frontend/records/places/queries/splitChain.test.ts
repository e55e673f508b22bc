import { describe, expect, it } from 'vitest'
import { splitChain } from './placeCityProvinceCountry'

const link = (name: string, type: string | null = null) => ({ name, type })

describe('splitChain', () => {
  it.each([
    ['a city under an untyped province and country', [link('Leiden', 'city'), link('Zuid-Holland'), link('Nederland')], ['Leiden', 'Zuid-Holland', 'Nederland']],
    ['a lone country', [link('Nederland', 'country')], [null, null, 'Nederland']],
    ['a lone untyped place', [link('Dokkum')], ['Dokkum', null, null]],
    ['a place under one untyped parent', [link('Dokkum'), link('Friesland')], ['Dokkum', null, 'Friesland']],
    ['a typed province below the top', [link('Wier'), link('Friesland', 'province'), link('Noord'), link('Nederland')], ['Wier', 'Friesland', 'Nederland']],
    ['a province itself', [link('Friesland', 'province'), link('Nederland', 'country')], [null, 'Friesland', 'Nederland']],
    ['a typed country just below the top', [link('Dorp'), link('Belgie', 'country'), link('Europa')], ['Dorp', null, 'Belgie']],
    ['no chain', [], [null, null, null]],
  ])('%s', (_case, chain, [city, province, country]) => {
    expect(splitChain(chain)).toEqual({ city, province, country })
  })
})
