import { afterEach, describe, expect, it } from 'vitest'
import { clearSlot, fillSlot } from '@/shell/contributions/slots'
import type { TreeDb } from '@/tree/TreeDb'
import { lookUpPersonNames } from './personNames'

const db: Pick<TreeDb, 'query'> = { query: async () => [] }

afterEach(() => clearSlot('versions.personNames'))

describe('lookUpPersonNames', () => {
  it('asks the room that answers the names, with the tree and the ids as given', async () => {
    const asked: Array<readonly string[]> = []
    fillSlot('versions.personNames', [async (given, ids) => {
      expect(given).toBe(db)
      asked.push(ids)
      return new Map([['p1', 'Jan Bakker']])
    }], 'records')
    expect(await lookUpPersonNames(db, ['p1', 'p2'])).toEqual(new Map([['p1', 'Jan Bakker']]))
    expect(asked).toEqual([['p1', 'p2']])
  })

  it('refuses while no room answers the names', () => {
    expect(() => lookUpPersonNames(db, ['p1'])).toThrow('no room answers the names of persons')
  })

  it('refuses a second room that answers them', () => {
    const answer = async () => new Map<string, string>()
    fillSlot('versions.personNames', [answer], 'records')
    fillSlot('versions.personNames', [answer], 'editing')
    expect(() => lookUpPersonNames(db, ['p1'])).toThrow(/editing fills the slot "versions.personNames"/)
  })
})
