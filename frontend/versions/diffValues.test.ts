import { describe, expect, it } from 'vitest'
import { momentText, valueText } from './diffValues'

describe('values in the diff view', () => {
  it.each([
    [null, '∅'],
    [undefined, '∅'],
    ['', '∅'],
    [0, '0'],
    ['Jan', 'Jan'],
    [{ id: 'p1', sex: 'M' }, '{"id":"p1","sex":"M"}'],
  ])('%j shows as %s', (value, shown) => {
    expect(valueText(value)).toBe(shown)
  })

  it('names a snapshot with its label and short date and time', () => {
    const taken = new Date(2026, 11, 16, 9, 5).toISOString()
    expect(momentText('Voor import', taken, 'nl')).toBe('Voor import — 16-12-2026, 09:05')
  })
})
