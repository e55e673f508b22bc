import { describe, expect, it } from 'vitest'
import { restorePseudonyms } from './restorePseudonyms'

const pseudonyms: Record<string, string> = {}
for (const [alias, real] of [
  ['Persoon A', 'Jan van Dijk'],
  ['Persoon AB', 'Anna Bos'],
  ['Plaats A', 'Sneek'],
]) pseudonyms[alias] = real

describe('restorePseudonyms', () => {
  it('puts the real names back at any depth, the shorter pseudonym never inside the longer', () => {
    const answer = {
      summary: 'Persoon A trouwde in Plaats A met PERSOON AB.',
      people: ['Persoon AB', { 'Persoon A': 'Persoon  A was vader' }],
      count: 2,
      sure: true,
      missing: null,
    }
    expect(restorePseudonyms(answer, { pseudonyms })).toEqual({
      summary: 'Jan van Dijk trouwde in Sneek met Anna Bos.',
      people: ['Anna Bos', { 'Persoon A': 'Jan van Dijk was vader' }],
      count: 2,
      sure: true,
      missing: null,
    })
    expect(answer.summary).toBe('Persoon A trouwde in Plaats A met PERSOON AB.')
  })

  it('leaves a pseudonym that runs on into a word, and anything without a mapping', () => {
    expect(restorePseudonyms('Persoon ABC en Persoon A2', { pseudonyms })).toBe('Persoon ABC en Persoon A2')
    expect(restorePseudonyms({ text: 'Persoon A' }, { pseudonyms: {} })).toEqual({ text: 'Persoon A' })
  })
})
