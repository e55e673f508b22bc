// Keeps a 7.0 file within the GEDCOM 7 structures: lines an earlier import stored
// from a 5.5.1 file, and the few the export itself writes where 7.0 has no place for
// them, stand under structures that do not take them. Such a line becomes an
// extension of its own tag with an underscore (RIN becomes _RIN), its sub-lines
// unchanged beneath it: nothing is lost, and 7.0 readers look into no extension.

import structures from './gedcom7Structures.json'
import { isAge7 } from './exportValues'

const { substructures, payloads, enumerations, required } = structures as {
  substructures: Record<string, Record<string, string>>
  payloads: Record<string, string>
  enumerations: Record<string, string[]>
  required: Record<string, string[]>
}

/** Required substructures a stored line may be given when it lacks them, with the value that claims nothing. */
const NEUTRAL: Readonly<Record<string, string>> = { ROLE: 'OTHER', NAME: '', AGE: '' }

/** Payloads whose text, when 7.0 cannot take it, stands as a phrase under an empty line. */
const PHRASED = new Set(['type-Age', 'type-Date'])

const ENUMERATIONS = new Map(Object.entries(enumerations).map(([type, values]) => [type, new Set(values)]))

/** The structure type of a line; null for an extension, whose lines 7.0 does not look into. */
type StructureType = string | null

const POINTER = /^@[A-Z0-9_]+@$/

/** The records a file holds, by the identifiers they are written with. */
export interface WrittenRecords {
  has(id: string, tag: string): boolean
  /** The identifier a stored record is written with: its own, or one 7.0 takes. */
  idOf(storedId: string): string
}
const WHOLE_POINTER = /^@[^@\s]+@$/
// The date grammar of 7.0: an optional calendar, day and month, a year and an epoch.
const ONE_DATE = '(?:(?:GREGORIAN|JULIAN|FRENCH_R|HEBREW|_[A-Z0-9_]+) )?(?:(?:\\d+ )?(?:[A-Z]{3,4}|_[A-Z0-9_]+) )?\\d+(?: (?:BCE|_[A-Z0-9_]+))?'
const DATE = new RegExp(`^(?:|${ONE_DATE}|FROM ${ONE_DATE}(?: TO ${ONE_DATE})?|TO ${ONE_DATE}|BET ${ONE_DATE} AND ${ONE_DATE}|(?:AFT|BEF|ABT|CAL|EST) ${ONE_DATE})$`)
const EXACT_DATE = new RegExp(`^\\d{1,2} (?:JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC) \\d+$`)
const PERIOD = new RegExp(`^(?:|FROM ${ONE_DATE}(?: TO ${ONE_DATE})?|TO ${ONE_DATE})$`)

function enumerated(values: Set<string>, value: string): string | null {
  if (values.has(value) || value.startsWith('_')) return value
  const upper = value.toUpperCase()
  return values.has(upper) ? upper : null
}

/**
 * The value a structure of this type takes for a line's value: the value itself, an
 * enumeration value in capitals, a text with its leading "@" doubled; null when the
 * type cannot take it.
 */
function payloadOf(type: string, value: string, stored: boolean, records: WrittenRecords): string | null {
  const payload = payloads[type] ?? ''
  switch (payload) {
    case '':
      return value === '' ? value : null
    case 'Y|<NULL>':
      return value === '' || value === 'Y' ? value : null
    case 'type-Enum':
      return enumerated(ENUMERATIONS.get(type) ?? new Set(), value)
    case 'type-List#Enum': {
      const values = ENUMERATIONS.get(type) ?? new Set()
      const parts = value.split(',').map((part) => enumerated(values, part.trim()))
      return parts.every((part) => part !== null) ? parts.join(', ') : null
    }
    case 'type-Date':
      return DATE.test(value.toUpperCase()) ? value.toUpperCase() : null
    case 'type-Date#exact':
      return EXACT_DATE.test(value.toUpperCase()) ? value.toUpperCase() : null
    case 'type-Date#period':
      return PERIOD.test(value.toUpperCase()) ? value.toUpperCase() : null
    case 'type-Age':
      return value === '' || isAge7(value) ? value : null
  }
  if (payload.startsWith('@<')) {
    // The export's own pointers name the records it writes; a stored one may name a record of the old file that is not written.
    if (!stored || value === '@VOID@') return value
    const target = WHOLE_POINTER.test(value) ? records.idOf(value.slice(1, -1)) : ''
    return POINTER.test(`@${target}@`) && records.has(target, payload.slice('@<record-'.length, -'>@'.length)) ? `@${target}@` : null
  }
  // A stored 5.5.1 pointer where 7.0 takes text; a text's own leading "@" is doubled, as the writer does.
  if (stored && value.startsWith('@')) return WHOLE_POINTER.test(value) ? null : '@' + value
  return value
}

/** A line to write: its tag and value, and the sub-lines it is given first. */
export interface KeptLine {
  tag: string
  value: string
  added: [tag: string, value: string][]
}

export class Gedcom7Lines {
  /** The structure type of the last line of each level. */
  private readonly types: StructureType[] = []

  constructor(private readonly records: WrittenRecords) {}

  /** A stored record's own identifier as written. */
  recordXref(xref: string): string {
    return `@${this.records.idOf(xref.slice(1, -1))}@`
  }

  /**
   * The line to write for a line at a level; `stored` for lines kept from an import,
   * with the tags of their sub-lines, so that a line lacking what 7.0 requires under it
   * is given it or becomes an extension.
   */
  line(level: number, tag: string, value: string, stored: boolean, childTags?: ReadonlySet<string>): KeptLine {
    const superType = level === 0 ? '' : (this.types[level - 1] ?? null)
    this.types.length = level + 1
    this.types[level] = null
    if (superType === null || tag.startsWith('_')) return { tag, value, added: [] }
    const type = substructures[superType]?.[tag]
    if (type === undefined) return { tag: `_${tag}`, value, added: [] }
    const added: [string, string][] = []
    let written = payloadOf(type, value, stored, this.records)
    if (written === null && PHRASED.has(payloads[type])) {
      written = ''
      added.push(['PHRASE', value])
    }
    if (written === null) return { tag: `_${tag}`, value, added: [] }
    for (const requiredType of childTags ? (required[type] ?? []) : []) {
      const requiredTag = Object.entries(substructures[type] ?? {}).find(([, childType]) => childType === requiredType)?.[0] ?? ''
      if (childTags!.has(requiredTag)) continue
      if (!Object.hasOwn(NEUTRAL, requiredType)) return { tag: `_${tag}`, value, added: [] }
      added.push([requiredTag, NEUTRAL[requiredType]])
    }
    this.types[level] = type
    return { tag, value: written, added }
  }
}
