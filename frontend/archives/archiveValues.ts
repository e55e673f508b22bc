// The archive's JSON is loose: a field may be a text, a number, a list or an object
// where another answer has something else. Every read goes through these rules.
import { ArchiveError } from './ArchiveError'
import type { ArchiveDate } from './archiveRecord'

export type JsonObject = Record<string, unknown>

export function asObject(value: unknown): JsonObject | null {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as JsonObject) : null
}

/** A list as it is; nothing for a missing value; a one-element list for a single value. */
export function asList(value: unknown): unknown[] {
  if (Array.isArray(value)) return value
  return value === undefined || value === null ? [] : [value]
}

/** A trimmed text or null; a number becomes its decimal text. */
export function archiveText(value: unknown): string | null {
  if (typeof value === 'string') return value.trim() || null
  if (typeof value === 'number' && Number.isFinite(value)) return String(value)
  return null
}

/** Persons kept per record; registers name a handful, so more is a broken or hostile answer. */
export const maxRecordPersons = 200

export function unexpectedAnswer(): ArchiveError {
  return new ArchiveError('bad_response', 'unexpected answer from the archive')
}

/** The answer's JSON value; an answer that is not JSON is refused as a whole. */
export function archiveJson(text: string): unknown {
  try {
    return JSON.parse(text) as unknown
  } catch {
    throw new ArchiveError('bad_response', 'the archive did not answer with JSON')
  }
}

/** An integer as a JSON number or a text of digits; anything else is null. */
function wholeNumber(value: unknown): number | null {
  if (typeof value === 'number') return Number.isInteger(value) ? value : null
  if (typeof value === 'string' && /^\s*\d{1,5}\s*$/.test(value)) return Number(value)
  return null
}

const datePattern = /(\d{3,4})(?:-(\d{1,2})(?:-(\d{1,2}))?)?/

/**
 * A date in a text or number is taken as it stands, without a range check; a date
 * object must hold a plausible year, and keeps only a valid month and then day.
 */
export function parseArchiveDate(value: unknown): ArchiveDate | null {
  if (typeof value === 'string' || typeof value === 'number') {
    const match = datePattern.exec(String(value))
    if (!match) return null
    const date: ArchiveDate = { year: Number(match[1]) }
    if (match[2] !== undefined) date.month = Number(match[2])
    if (match[3] !== undefined) date.day = Number(match[3])
    return date
  }
  const object = asObject(value)
  if (!object) return null
  const year = wholeNumber(object.year ?? object.Year)
  if (year === null || year < 800 || year > 2100) return null
  const date: ArchiveDate = { year }
  const month = wholeNumber(object.month ?? object.Month)
  if (month === null || month < 1 || month > 12) return date
  date.month = month
  const day = wholeNumber(object.day ?? object.Day)
  if (day !== null && day >= 1 && day <= 31) date.day = day
  return date
}
