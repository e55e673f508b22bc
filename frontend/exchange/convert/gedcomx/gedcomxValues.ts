// Reading the loosely typed JSON of GEDCOM X: lists that may be missing, texts
// that may be other values, type URIs and references.

import { extensionTag, nodeSpec, type NodeSpec } from '../../gedcom'

export type JsonObject = Record<string, unknown>

export function isObject(value: unknown): value is JsonObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

export function objects(value: unknown): JsonObject[] {
  return Array.isArray(value) ? value.filter(isObject) : []
}

export function text(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined
}

const VOCABULARY = 'http://gedcomx.org/'

function percentDecoded(value: string): string {
  try {
    return decodeURIComponent(value)
  } catch {
    return value
  }
}

/** The name of a type: Birth for http://gedcomx.org/Birth, the last part of any other URI. */
export function typeName(value: unknown): string {
  const type = text(value)
  if (type === undefined) return ''
  if (type.startsWith(VOCABULARY)) return type.slice(VOCABULARY.length)
  const data = type.startsWith('data:,') ? type.slice('data:,'.length) : type
  return percentDecoded(data.slice(Math.max(data.lastIndexOf('/'), data.lastIndexOf('#')) + 1))
}

/** The id a reference names: the text after its last #, or the whole text. */
export function referenceId(value: unknown): string | undefined {
  const reference = isObject(value) ? text(value.resource) : text(value)
  if (reference === undefined) return undefined
  return reference.slice(reference.lastIndexOf('#') + 1)
}

const NEVER_CARRIED = new Set(['links', 'display'])

function holdsSomething(value: unknown): boolean {
  if (value === null || value === undefined) return false
  if (typeof value === 'string') return value.trim() !== ''
  if (Array.isArray(value)) return value.some(holdsSomething)
  if (isObject(value)) return Object.values(value).some(holdsSomething)
  return true
}

/** Whether a record holds anything the conversion keeps: blank texts and empty lists and objects do not count. */
export function carriesSomething(record: JsonObject): boolean {
  return Object.entries(record).some(([key, value]) => !NEVER_CARRIED.has(key) && holdsSomething(value))
}

/** Every property the conversion does not read, as a _GEDCOMX_ line holding its JSON. */
export function carried(object: JsonObject, handled: readonly string[]): NodeSpec[] {
  return Object.entries(object)
    .filter(([key]) => !handled.includes(key) && !NEVER_CARRIED.has(key))
    .map(([key, value]) => nodeSpec(extensionTag('GEDCOMX', key), JSON.stringify(value)))
}
