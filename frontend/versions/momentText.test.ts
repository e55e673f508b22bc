import { describe, expect, it } from 'vitest'
import { dateLocale, dayAndMonth, valueText } from './momentText'

describe('how the version panels show values and dates', () => {
  it.each([
    [null, '∅'],
    [undefined, '∅'],
    ['', '∅'],
    [0, '0'],
    ['Jan', 'Jan'],
    [{ given: 'Jan' }, '{"given":"Jan"}'],
  ])('shows %j as %s', (value, text) => {
    expect(valueText(value)).toBe(text)
  })

  it('formats in the interface language and falls back to Dutch', () => {
    expect(dayAndMonth('2026-03-05T10:00:00.000Z', 'en')).toBe('Mar 5')
    expect(dayAndMonth('2026-03-05T10:00:00.000Z', 'nl')).toBe('5 mrt')
    expect(dateLocale('zz')).toBe('nl')
    expect(dateLocale('not a locale')).toBe('nl')
  })
})
