// The fixed value tables of the export, and the forms GEDCOM 7.0 demands where
// 5.5.1 takes free text.

import type { DatePart, GenDate } from '@/records/dates'
import { formatGedcomDate } from '@/records/dates'
import { ownValue } from '@/shell/lib/ownValue'
import { isMediaType, UNKNOWN_MEDIA_TYPE } from '../gedcom'

/**
 * GEDCOM 7.0 requires a media type under every FILE: the stored one, else the type that
 * names none, which the import reads back as no type (a guess from the file name would not).
 */
export function mediaTypeOf(mime: string): string {
  return isMediaType(mime.trim()) ? mime.trim().toLowerCase() : UNKNOWN_MEDIA_TYPE
}

/** 7.0 `ROLE` code of a participant role. */
const ROLE_CODE: Readonly<Record<string, string>> = { godparent: 'GODP', witness: 'WITN', officiant: 'OFFICIATOR' }
const ROLE_OF_CODE: Readonly<Record<string, string>> = { GODP: 'godparent', WITN: 'witness', OFFICIATOR: 'officiant', CLERGY: 'officiant' }

export function roleCode(role: string): string {
  return ownValue(ROLE_CODE, role) ?? 'OTHER'
}

export function roleOfCode(code: string): string {
  return ownValue(ROLE_OF_CODE, code) ?? 'other'
}

/** The role the import reads from a 5.5.1 relation text. */
export function roleOfRelation(relation: string): string {
  switch (relation.trim().toLowerCase()) {
    case 'baptize':
      return 'godparent'
    case 'birth registration':
    case 'death registration':
      return 'declarant'
    default:
      return 'witness'
  }
}

/** The `TYPE` word under a family's `MARR`, from which the import restores the relationship's type. */
export function marriageTypeWord(relationshipType: string): string {
  switch (relationshipType) {
    case 'marriage':
      return 'civil'
    case 'registered_partnership':
      return 'partners'
    case 'unknown':
      return 'unknown'
    default:
      return 'none'
  }
}

/** Events that read "Y" when nothing else is written for them. */
export const EVENT_TAGS: ReadonlySet<string> = new Set([
  'BIRT', 'CHR', 'BAPM', 'DEAT', 'BURI', 'CREM', 'BARM', 'BASM', 'BLES', 'CHRA', 'CONF', 'FCOM', 'ORDN', 'ADOP', 'EMIG',
  'IMMI', 'NATU', 'CENS', 'PROB', 'WILL', 'RETI', 'MARR', 'MARB', 'MARC', 'MARL', 'MARS', 'ENGA', 'DIV', 'DIVF', 'ANUL',
])

/**
 * 5.5.1 registration relations: participants moved from the fact to the subject's
 * record, by relation text, with the fact types (and custom event types) they belong to.
 */
export const REGISTRATION_FACTS: Readonly<Record<string, { types: readonly string[]; customEven?: string }>> = {
  baptize: { types: ['CHR', 'BAPM'] },
  'birth registration': { types: ['BIRT'], customEven: 'birth registration' },
  'death registration': { types: ['DEAT'], customEven: 'death registration' },
}

/** 7.0 name types; anything else is OTHER with the stored type as its phrase. */
const NAME_TYPE_CODE: Readonly<Record<string, string>> = {
  birth: 'BIRTH',
  married: 'MARRIED',
  aka: 'AKA',
  maiden: 'MAIDEN',
  immigrant: 'IMMIGRANT',
  professional: 'PROFESSIONAL',
}

export function nameTypeCode(type: string): { code: string; phrase: string | null } {
  const code = ownValue(NAME_TYPE_CODE, type.trim().toLowerCase())
  return code ? { code, phrase: null } : { code: 'OTHER', phrase: type }
}

export function sexCode(sex: string, v7: boolean): string {
  const code = sex.trim().toUpperCase()
  if (code === '') return 'U'
  return v7 && !['M', 'F', 'X', 'U'].includes(code) ? 'U' : code
}

const MONTHS = ['JAN', 'FEB', 'MAR', 'APR', 'MAY', 'JUN', 'JUL', 'AUG', 'SEP', 'OCT', 'NOV', 'DEC']
const two = (n: number) => String(n).padStart(2, '0')

/** A moment as the GEDCOM date and time of a header or change line, in UTC. */
export function gedcomDateAndTime(moment: Date): { date: string; time: string } {
  return {
    date: `${moment.getUTCDate()} ${MONTHS[moment.getUTCMonth()]} ${moment.getUTCFullYear()}`,
    time: `${two(moment.getUTCHours())}:${two(moment.getUTCMinutes())}:${two(moment.getUTCSeconds())}`,
  }
}

/** A stored timestamp as a moment; the export's own moment when it has no date form. */
export function momentOf(stamp: string, fallback: Date): Date {
  if (stamp.trim() === '') return fallback
  const moment = new Date(stamp)
  return Number.isNaN(moment.getTime()) ? fallback : moment
}

const PERIOD_WORD = /^(?:FROM|TO)\s/i

/** A GEDCOM date line's value and, in 7.0, the phrase that stands for a date without a date form. */
export interface WrittenDate {
  value: string
  phrase: string | null
}

function partOk(part: DatePart | undefined): boolean {
  return part === undefined || (part.year >= 1 && part.year <= 9999)
}

/**
 * 5.5.1: the date in its GEDCOM form, a free text in parentheses (except a
 * period written as text). 7.0 has no text dates: the text is a PHRASE under an
 * empty DATE.
 */
export function writtenDate(date: GenDate, v7: boolean): WrittenDate | null {
  if (date.kind === 'none') return null
  if (date.kind === 'text') {
    const text = date.text.trim()
    if (text === '') return null
    if (v7) return { value: '', phrase: date.text }
    return { value: PERIOD_WORD.test(date.text) ? date.text : formatGedcomDate(date), phrase: null }
  }
  const parts = date.kind === 'between' || date.kind === 'period' ? [date.from, date.to] : [date.date]
  if (!parts.every(partOk)) return null
  const value = withFullYears(formatGedcomDate(date))
  return value === '' ? null : { value, phrase: null }
}

/** Years below 100 get leading zeros: readers take a one- or two-digit number for a day, not a year. */
function withFullYears(value: string): string {
  const words = value.split(' ')
  return words
    .map((word, i) => (/^\d{1,2}$/.test(word) && !MONTHS.includes(words[i + 1] ?? '') ? word.padStart(3, '0') : word))
    .join(' ')
}

const AGE_7 = /^(?:[<>] )?(?:\d+y(?: \d+m)?(?: \d+w)?(?: \d+d)?|\d+m(?: \d+w)?(?: \d+d)?|\d+w(?: \d+d)?|\d+d)$/

export function isAge7(text: string): boolean {
  return AGE_7.test(text)
}

/** 7.0 ages follow a grammar; a bare number counts as years, other text becomes a phrase under an empty age. */
export function writtenAge(text: string, v7: boolean): WrittenDate {
  const trimmed = text.trim()
  if (!v7 || isAge7(trimmed)) return { value: trimmed, phrase: null }
  // The phrase keeps the text as it was, which the import reads back.
  if (/^\d+$/.test(trimmed)) return { value: `${trimmed}y`, phrase: trimmed }
  return { value: '', phrase: trimmed }
}

/** The shortest decimal form that reads back as the same number. */
export function coordinate(value: number, positive: string, negative: string): string {
  return `${value < 0 ? negative : positive}${String(Math.abs(value))}`
}

const XREF_7 = /^[A-Z0-9_]+$/
const XREF_551 = /^[^@\s#][^@\s]*$/

/** Whether a stored identifier may stand as it is in a file of this version. */
export function isWritableXref(xref: string, v7: boolean): boolean {
  return v7 ? XREF_7.test(xref) && xref !== 'VOID' : XREF_551.test(xref)
}

/** Level-0 records GEDCOM 7.0 knows; extension tags are allowed too. */
export const RECORDS_7: ReadonlySet<string> = new Set(['FAM', 'INDI', 'OBJE', 'REPO', 'SNOTE', 'SOUR', 'SUBM'])
