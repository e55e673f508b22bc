// Checks a GEDCOM 7.0 text against the official structure tables: which tag may
// stand where, how often, with what payload and which enumeration values.
// Extension structures (tags beginning with "_") may stand anywhere and are not
// looked into.

import { existsSync, readFileSync } from 'node:fs'
import { join } from 'node:path'
import { SHARED } from '../../testing/corpora'

const TERMS = 'https://gedcom.io/terms/v7/'

export const STRUCTURES_FOLDER = SHARED ? join(SHARED, 'formats', 'gedcom7-structures') : ''

interface Tables {
  /** superstructure type ('' for records) → tag → structure type */
  substructures: Map<string, Map<string, string>>
  /** superstructure type → structure type → [min, max] */
  cardinalities: Map<string, Map<string, [number, number]>>
  payloads: Map<string, string>
  /** structure type → allowed enumeration values */
  enumerations: Map<string, Set<string>>
}

function rows(file: string): string[][] {
  return readFileSync(join(STRUCTURES_FOLDER, file), 'utf8')
    .split('\n')
    .slice(1)
    .filter((line) => line.trim() !== '')
    .map((line) => line.split('\t').map((cell) => cell.trim().replace(TERMS, '')))
}

function nested<V>(map: Map<string, Map<string, V>>, key: string): Map<string, V> {
  let inner = map.get(key)
  if (!inner) map.set(key, (inner = new Map()))
  return inner
}

let loaded: Tables | null = null

export function structureTablesPresent(): boolean {
  return STRUCTURES_FOLDER !== '' && existsSync(join(STRUCTURES_FOLDER, 'substructures.tsv'))
}

function tables(): Tables {
  if (loaded) return loaded
  const substructures = new Map<string, Map<string, string>>()
  for (const [superType, tag, type] of rows('substructures.tsv')) nested(substructures, superType).set(tag, type)
  const cardinalities = new Map<string, Map<string, [number, number]>>()
  for (const [superType, type, cardinality] of rows('cardinalities.tsv')) {
    const [, min, max] = /^\{(\d+):(\d+|M)\}$/.exec(cardinality)!
    nested(cardinalities, superType).set(type, [Number(min), max === 'M' ? Infinity : Number(max)])
  }
  const payloads = new Map(rows('payloads.tsv').map(([type, payload]) => [type, payload ?? ''] as [string, string]))
  const sets = new Map<string, Set<string>>()
  for (const [set, value] of rows('enumerationsets.tsv')) {
    // enum-ADOP-HUSB is written HUSB, and a structure type such as INDI-RELI by its tag RELI.
    const name = value.replace(/^enum-/, '')
    let values = sets.get(set)
    if (!values) sets.set(set, (values = new Set()))
    values.add(name.slice(name.lastIndexOf('-') + 1))
  }
  const enumerations = new Map(rows('enumerations.tsv').map(([type, set]) => [type, sets.get(set) ?? new Set<string>()] as [string, Set<string>]))
  return (loaded = { substructures, cardinalities, payloads, enumerations })
}

interface Node {
  line: number
  level: number
  xref: string | null
  tag: string
  value: string
  hasValue: boolean
  children: Node[]
}

const LINE = /^(0|[1-9]\d*) (?:(@[A-Z0-9_]+@) )?(_[A-Za-z0-9_]+|[A-Z][A-Z0-9_]*)(?: (.*))?$/

const CALENDAR = '(?:(?:GREGORIAN|JULIAN|FRENCH_R|HEBREW|_[A-Z0-9_]+) )?'
const DATE = `${CALENDAR}(?:(?:\\d+ )?(?:[A-Z]{3,4}|_[A-Z0-9_]+) )?\\d+(?: (?:BCE|_[A-Z0-9_]+))?`
const DATE_VALUE = new RegExp(
  `^(?:|${DATE}|FROM ${DATE}(?: TO ${DATE})?|TO ${DATE}|BET ${DATE} AND ${DATE}|(?:AFT|BEF|ABT|CAL|EST) ${DATE})$`,
)
const DATE_PERIOD = new RegExp(`^(?:|FROM ${DATE}(?: TO ${DATE})?|TO ${DATE})$`)
const DATE_EXACT = /^\d{1,2} (?:JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC) \d+$/
const TIME = /^\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?Z?$/
const AGE = /^(?:[<>] )?(?:\d+y(?: \d+m)?(?: \d+w)?(?: \d+d)?|\d+m(?: \d+w)?(?: \d+d)?|\d+w(?: \d+d)?|\d+d)?$/
const MEDIA_TYPE = /^[A-Za-z0-9!#$&^_.+-]+\/[A-Za-z0-9!#$&^_.+-]+(?:;.*)?$/
const PERSONAL_NAME = /^[^/]*(?:\/[^/]*\/[^/]*)?$/

function payloadProblem(payload: string, node: Node, type: string, records: Map<string, string>): string | null {
  const { value } = node
  if (payload === '') return node.hasValue ? 'has a payload but takes none' : null
  if (payload === 'Y|<NULL>') return value === '' || value === 'Y' ? null : `payload "${value}" is not Y or empty`
  const pointer = /^@<(.+)>@$/.exec(payload)
  if (pointer) {
    if (value === '@VOID@') return null
    const target = /^@([A-Z0-9_]+)@$/.exec(value)
    if (!target) return `payload "${value}" is not a pointer`
    const recordType = records.get(target[1])
    if (recordType === undefined) return `points at ${value}, which no record has`
    return recordType === pointer[1] ? null : `points at a ${recordType}, not a ${pointer[1]}`
  }
  if (value.startsWith('@') && !value.startsWith('@@')) return `text payload "${value}" begins with a single @`
  switch (payload) {
    case 'type-Enum': {
      const allowed = tables().enumerations.get(type)
      return !allowed || allowed.has(value) || value.startsWith('_') ? null : `"${value}" is not a value of ${type}`
    }
    case 'type-List#Enum': {
      const allowed = tables().enumerations.get(type)
      const bad = value.split(',').map((part) => part.trim()).filter((part) => allowed && !allowed.has(part) && !part.startsWith('_'))
      return bad.length === 0 ? null : `"${bad.join(', ')}" not in ${type}`
    }
    case 'type-Date':
      return DATE_VALUE.test(value) ? null : `"${value}" is not a 7.0 date`
    case 'type-Date#exact':
      return DATE_EXACT.test(value) ? null : `"${value}" is not an exact 7.0 date`
    case 'type-Date#period':
      return DATE_PERIOD.test(value) ? null : `"${value}" is not a 7.0 date period`
    case 'type-Time':
      return TIME.test(value) ? null : `"${value}" is not a 7.0 time`
    case 'type-Age':
      return AGE.test(value) ? null : `"${value}" is not a 7.0 age`
    case 'type-Name':
      return PERSONAL_NAME.test(value) ? null : `"${value}" is not a personal name`
    case 'http://www.w3.org/2001/XMLSchema#nonNegativeInteger':
      return /^\d+$/.test(value) ? null : `"${value}" is not a non-negative integer`
    case 'type-Latitude':
      return /^[NS]\d+(?:\.\d+)?$/.test(value) ? null : `"${value}" is not a latitude`
    case 'type-Longitude':
      return /^[EW]\d+(?:\.\d+)?$/.test(value) ? null : `"${value}" is not a longitude`
    case 'http://www.w3.org/ns/dcat#mediaType':
      return MEDIA_TYPE.test(value) ? null : `"${value}" is not a media type`
    case 'type-FilePath':
    case 'http://www.w3.org/2001/XMLSchema#anyURI':
      return /^\S+$/.test(value) ? null : `"${value}" is not a URI reference`
    default:
      return null
  }
}

/** The problems of a GEDCOM 7.0 text, each with its line number; empty when it is valid. */
export function validateGedcom7(source: string): string[] {
  const problems: string[] = []
  if (source.charCodeAt(0) === 0xfeff) problems.push('line 1: a byte-order mark is not needed in 7.0 output here')
  const lines = source.split(/\r\n|\n/)
  if (lines[lines.length - 1] === '') lines.pop()
  const roots: Node[] = []
  const stack: Node[] = []
  lines.forEach((text, i) => {
    const line = i + 1
    const match = LINE.exec(text)
    if (!match) return problems.push(`line ${line}: not a 7.0 line: ${text.slice(0, 80)}`)
    const [, levelText, xref, tag, value] = match
    const level = Number(levelText)
    if (tag === 'CONC') return problems.push(`line ${line}: CONC does not exist in 7.0`)
    if (tag === 'CONT') {
      const parent = stack[level - 1]
      if (!parent || level !== parent.level + 1) return problems.push(`line ${line}: CONT without its line`)
      parent.value += '\n' + (value ?? '')
      return
    }
    if (level > stack.length) return problems.push(`line ${line}: level ${level} jumps`)
    const node: Node = { line, level, xref: xref ?? null, tag, value: value ?? '', hasValue: value !== undefined, children: [] }
    stack.length = level
    if (level === 0) roots.push(node)
    else stack[level - 1].children.push(node)
    stack.push(node)
  })
  if (roots[0]?.tag !== 'HEAD') problems.push('the file does not begin with HEAD')
  if (roots[roots.length - 1]?.tag !== 'TRLR') problems.push('the file does not end with TRLR')

  const { substructures, cardinalities, payloads } = tables()
  const records = new Map<string, string>()
  const seen = new Set<string>()
  for (const root of roots) {
    const type = substructures.get('')?.get(root.tag)
    if (!root.xref) continue
    const id = root.xref.slice(1, -1)
    if (seen.has(id)) problems.push(`line ${root.line}: ${root.xref} names a second record`)
    seen.add(id)
    if (type) records.set(id, type)
  }

  const check = (node: Node, superType: string) => {
    if (node.tag.startsWith('_')) return
    const type = substructures.get(superType)?.get(node.tag)
    if (!type) return problems.push(`line ${node.line}: ${node.tag} may not stand under ${superType || 'the file'}`)
    const problem = payloadProblem(payloads.get(type) ?? '', node, type, records)
    if (problem) problems.push(`line ${node.line}: ${node.tag} ${problem}`)
    const counts = new Map<string, number>()
    for (const child of node.children) {
      const childType = substructures.get(type)?.get(child.tag)
      if (childType) counts.set(childType, (counts.get(childType) ?? 0) + 1)
      check(child, type)
    }
    for (const [childType, [min, max]] of cardinalities.get(type) ?? []) {
      const count = counts.get(childType) ?? 0
      if (count < min) problems.push(`line ${node.line}: ${node.tag} lacks its required ${childType}`)
      if (count > max) problems.push(`line ${node.line}: ${node.tag} has ${count} ${childType}, at most ${max}`)
    }
  }
  for (const root of roots) check(root, '')
  return problems
}
