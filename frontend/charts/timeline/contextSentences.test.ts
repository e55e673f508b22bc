import { describe, expect, it } from 'vitest'
import { contextSentences } from './contextSentences'
import type { HistoricalEvent } from './historicalEvents'

const event = (id: string, from: number, to?: number): HistoricalEvent => ({ id, title: id, description: '', from, ...(to === undefined ? {} : { to }), category: 'war' })

describe('the context in words', () => {
  it('says how old the person was during, when, and from the birth on, skipping what lies outside the life', () => {
    const sentences = contextSentences(1930, 1942, 'Jan de Vries', [event('war', 1940, 1945), event('once', 1935), event('early', 1925, 1935), event('after', 1950), event('sameYear', 1938, 1938)])
    expect(sentences.map(({ key, params }) => [key, params])).toEqual([
      ['timeline.wasDuring', { name: 'Jan', from: 10, to: 15, event: 'war' }],
      ['timeline.wasWhen', { name: 'Jan', age: 5, event: 'once', year: 1935 }],
      ['timeline.wasDuring', { name: 'Jan', from: 0, to: 5, event: 'early' }],
      ['timeline.wasWhen', { name: 'Jan', age: 8, event: 'sameYear', year: 1938 }],
    ])
  })

  it('has nothing to say without a birth year', () => {
    expect(contextSentences(null, 1942, 'Jan', [event('war', 1940, 1945)])).toEqual([])
  })
})
