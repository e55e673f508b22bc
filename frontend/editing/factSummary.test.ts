import { describe, expect, it } from 'vitest'
import { factSummary } from './factSummary'

const none = { description: null, address: null, postalCode: null, placePath: null }

describe('the summary of a closed fact row', () => {
  it.each([
    ['nothing filled', none, ''],
    ['every part, the address on one line', { description: 'Smid', address: 'Dijk 4\nachterhuis', postalCode: '8601 AB', placePath: 'Sneek, Friesland' }, 'Smid, Dijk 4, achterhuis, 8601 AB, Sneek, Friesland'],
    ['blank parts left out', { ...none, description: '  ', address: '\r\n', placePath: 'Bolsward' }, 'Bolsward'],
  ])('%s', (_, fact, expected) => {
    expect(factSummary(fact)).toBe(expected)
  })
})
