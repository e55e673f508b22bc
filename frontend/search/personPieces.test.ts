import { afterEach, describe, expect, it } from 'vitest'
import { clearSlot, fillSlot } from '@/shell/contributions/slots'
import { searchPersonPieces, type SearchPersonPieces } from './personPieces'

afterEach(() => clearSlot('search.personPieces'))

describe('searchPersonPieces', () => {
  it('gives the pieces of the room that fills the slot', () => {
    const pieces = { picker: {}, row: {} } as SearchPersonPieces
    fillSlot('search.personPieces', [pieces], 'editing')
    expect(searchPersonPieces()).toBe(pieces)
  })

  it('refuses while no room offers them', () => {
    expect(() => searchPersonPieces()).toThrow('no room offers the person picker and person row to the search')
  })
})
