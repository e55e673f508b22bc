import { describe, expect, it } from 'vitest'
import { withFourDigitYears } from './fourDigitYears'

describe('withFourDigitYears', () => {
  it.each([
    ['967', '0967'],
    ['  967 ', '0967'],
    ['100', '0100'],
    ['999', '0999'],
    ['abt 850', 'abt 0850'],
    ['ca.850', 'ca.0850'],
    ['5-1-850', '5-1-0850'],
    ['12 maart 850', '12 maart 0850'],
    ['tussen 850 en 1850', 'tussen 0850 en 1850'],
    ['850-900', '0850-0900'],
  ])('offers %j typed as %j', (typed, offered) => {
    expect(withFourDigitYears(typed)).toBe(offered)
  })

  // Two-digit years are not read at all (85 is no year 0085), and padding what is no
  // date, or a date that does not exist, offers nothing.
  it.each(['85', '0967', '1000', '1850', '12345', 'huis 123', '30-2-850', 'zomer 850', ''])('offers nothing for %j', (typed) => {
    expect(withFourDigitYears(typed)).toBeUndefined()
  })
})
