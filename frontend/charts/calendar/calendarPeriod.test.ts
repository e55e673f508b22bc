import { describe, expect, it } from 'vitest'
import { stepPeriod } from './calendarPeriod'

describe('moving through the calendar', () => {
  it.each([
    ['January back to December of the year before', { year: 2023, month: 1 }, 'month', -1, { year: 2022, month: 12 }],
    ['December on to January of the next year', { year: 2023, month: 12 }, 'month', 1, { year: 2024, month: 1 }],
    ['a month within the year', { year: 2023, month: 5 }, 'month', -1, { year: 2023, month: 4 }],
    ['a whole year back, keeping the month', { year: 2023, month: 5 }, 'year', -1, { year: 2022, month: 5 }],
    ['a whole year on', { year: 2023, month: 12 }, 'year', 1, { year: 2024, month: 12 }],
  ] as const)('goes from %s', (_case, at, period, by, expected) => {
    expect(stepPeriod(at, period, by)).toEqual(expected)
  })
})
