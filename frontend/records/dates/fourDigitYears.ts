// Years below 1000 read only with their leading zeros (0850); typed without them the date
// is text, and the date input shows how to type it instead.

import { parseGenDate } from './parseDate'

const THREE_DIGITS = /(?<!\d)\d{3}(?!\d)/g

/**
 * The typed text with each three-digit number written with four digits, when that makes it
 * read as a date; undefined when it does not.
 */
export function withFourDigitYears(typed: string): string | undefined {
  const text = typed.trim()
  const padded = text.replace(THREE_DIGITS, '0$&')
  return padded !== text && parseGenDate(padded).kind !== 'text' ? padded : undefined
}
