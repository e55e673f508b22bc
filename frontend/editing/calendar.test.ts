import { describe, expect, it } from 'vitest'
import { fieldsDate, leadingBlanks, monthNames, stepMonth, weekdayNames } from './calendar'

describe('calendar fields', () => {
  it.each([
    ['a year alone', { day: null, month: null, year: 1850 }, { year: 1850 }],
    ['month and year', { day: null, month: 3, year: 1850 }, { year: 1850, month: 3 }],
    ['a full date', { day: 12, month: 3, year: 1850 }, { year: 1850, month: 3, day: 12 }],
    ['a day of 0 is empty', { day: 0, month: 3, year: 1850 }, { year: 1850, month: 3 }],
    ['a day without a month', { day: 12, month: null, year: 1850 }, null],
    ['no year', { day: 12, month: 3, year: null }, null],
    ['year 0', { day: null, month: null, year: 0 }, null],
    ['year 10000', { day: null, month: null, year: 10000 }, null],
    ['a broken year', { day: null, month: null, year: 1850.5 }, null],
    ['29 February 1900', { day: 29, month: 2, year: 1900 }, null],
    ['29 February 2000', { day: 29, month: 2, year: 2000 }, { year: 2000, month: 2, day: 29 }],
    ['31 April', { day: 31, month: 4, year: 1850 }, null],
  ])('%s', (_, fields, date) => expect(fieldsDate(fields)).toEqual(date))
})

describe('calendar grid', () => {
  it('starts the week on Monday', () => {
    // 1 January 2000 was a Saturday, 1 May 2000 a Monday.
    expect(leadingBlanks(2000, 1)).toBe(5)
    expect(leadingBlanks(2000, 5)).toBe(0)
  })

  it('steps across a year and stops at the ends of the years 1 to 9999', () => {
    expect(stepMonth({ year: 1850, month: 12 }, 1)).toEqual({ year: 1851, month: 1 })
    expect(stepMonth({ year: 1850, month: 1 }, -1)).toEqual({ year: 1849, month: 12 })
    expect(stepMonth({ year: 9999, month: 12 }, 1)).toBeNull()
    expect(stepMonth({ year: 1, month: 1 }, -1)).toBeNull()
  })

  it('names months and weekdays in the interface language', () => {
    expect(monthNames('nl')[2]).toBe('maart')
    expect(monthNames('en')[0]).toBe('January')
    expect(weekdayNames('en')).toEqual(['M', 'T', 'W', 'T', 'F', 'S', 'S'])
  })
})
