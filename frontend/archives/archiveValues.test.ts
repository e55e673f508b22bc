import { describe, expect, it } from 'vitest'
import { archiveText, asList, parseArchiveDate } from './archiveValues'

describe('reading loose answer values', () => {
  it.each([
    ['  Sneek ', 'Sneek'],
    ['   ', null],
    [1849, '1849'],
    [0, '0'],
    [true, null],
    [null, null],
    [['x'], null],
    [{ a: 1 }, null],
  ])('archiveText(%j) is %j', (value, text) => {
    expect(archiveText(value)).toBe(text)
  })

  it('reads a list, a single value and nothing', () => {
    expect(asList(['a', 'b'])).toEqual(['a', 'b'])
    expect(asList('a')).toEqual(['a'])
    expect(asList({ a: 1 })).toEqual([{ a: 1 }])
    expect(asList(null)).toEqual([])
    expect(asList(undefined)).toEqual([])
  })

  it.each([
    ['1850-03-07', { year: 1850, month: 3, day: 7 }],
    ['1850-3', { year: 1850, month: 3 }],
    ['omstreeks 1850', { year: 1850 }],
    ['1850-13-02', { year: 1850, month: 13, day: 2 }],
    ['850', { year: 850 }],
    [1849, { year: 1849 }],
    ['12-03', null],
    ['', null],
    [{ year: 1850, month: 3, day: 7 }, { year: 1850, month: 3, day: 7 }],
    [{ Year: 1850, Month: 2, Day: 31 }, { year: 1850, month: 2, day: 31 }],
    [{ Year: '1850', Month: '03' }, { year: 1850, month: 3 }],
    [{ year: 1850, month: 13, day: 2 }, { year: 1850 }],
    [{ year: 1850, day: 2 }, { year: 1850 }],
    [{ year: 1850, month: 5, day: 32 }, { year: 1850, month: 5 }],
    [{ year: 1850.5 }, null],
    [{ year: 799 }, null],
    [{ year: 2101 }, null],
    [{ year: 800 }, { year: 800 }],
    [{ year: 2100 }, { year: 2100 }],
    [{ Year: 'ca. 1850' }, null],
    [[1850], null],
    [null, null],
    [true, null],
  ])('parseArchiveDate(%j) is %j', (value, date) => {
    expect(parseArchiveDate(value)).toEqual(date)
  })
})
