import { describe, expect, it } from 'vitest'
import { ownHistoricalEvent } from './customHistoricalEvents'

describe('an own event from the form', () => {
  const now = 1_700_000_000_000
  it.each([
    ['with a title and both years', { title: '  Dorpsbrand ', from: 1890, to: 1891 }, { title: 'Dorpsbrand', from: 1890, to: 1891 }],
    ['of one year when to equals from', { title: 'Brand', from: 1890, to: 1890 }, { title: 'Brand', from: 1890, to: 1890 }],
    ['without to when to lies before from', { title: 'Brand', from: 1890, to: 1889 }, { title: 'Brand', from: 1890 }],
    ['without to when to is 0', { title: 'Brand', from: 1890, to: 0 }, { title: 'Brand', from: 1890 }],
    ['from the year 1', { title: 'Brand', from: 1, to: null }, { title: 'Brand', from: 1 }],
  ])('is made %s', (_case, input, expected) => {
    expect(ownHistoricalEvent({ category: 'local', ...input }, now)).toEqual({ id: `custom-${now.toString(36)}`, description: '', category: 'local', ...expected })
  })

  it.each([
    ['an empty title', { title: '   ', from: 1890 }],
    ['a from-year of 0', { title: 'Brand', from: 0 }],
    ['a negative from-year', { title: 'Brand', from: -5 }],
    ['no from-year', { title: 'Brand', from: null }],
    ['a from-year that is not a number', { title: 'Brand', from: Number.NaN }],
  ])('is not made with %s', (_case, input) => {
    expect(ownHistoricalEvent({ to: null, category: 'war', ...input }, now)).toBeNull()
  })
})
