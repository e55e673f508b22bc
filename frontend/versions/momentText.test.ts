import { describe, expect, it } from 'vitest'
import { dateLocale } from '@/shell/lib/dateLocale'
import { dayAndMonth, momentText, valueText } from './momentText'

describe('how the version panels show values and dates', () => {
  it.each([
    [null, '∅'],
    [undefined, '∅'],
    ['', '∅'],
    [0, '0'],
    ['Jan', 'Jan'],
    [{ given: 'Jan' }, '{"given":"Jan"}'],
    [{ id: 'p1', sex: 'M' }, '{"id":"p1","sex":"M"}'],
  ])('shows %j as %s', (value, text) => {
    expect(valueText(value)).toBe(text)
  })

  it('formats in the interface language and falls back to Dutch', () => {
    expect(dayAndMonth('2026-03-05T10:00:00.000Z', 'en')).toBe('Mar 5')
    expect(dayAndMonth('2026-03-05T10:00:00.000Z', 'nl')).toBe('5 mrt')
    expect(dateLocale('en')).toBe('en')
    expect(dateLocale('zz')).toBe('nl')
    expect(dateLocale('zz-notalanguage-x')).toBe('nl')
    expect(dateLocale('not a locale')).toBe('nl')
  })

  it('names a snapshot with its label and short date and time', () => {
    const taken = new Date(2026, 11, 16, 9, 5).toISOString()
    expect(momentText('Voor import', taken, 'nl')).toBe('Voor import — 16-12-2026, 09:05')
    expect(momentText('Voor import', taken, 'zz')).toBe('Voor import — 16-12-2026, 09:05')
  })
})
