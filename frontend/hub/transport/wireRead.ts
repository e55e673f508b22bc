// A hub's answers are outside input: every field the program uses is checked here
// before the engine sees it, and an answer out of shape becomes a `server` failure
// naming the field, never a crash or a wrong row further on.
import { SyncError } from '../SyncError'

export type WireObject = Readonly<Record<string, unknown>>

/** Ids name rows, branches and paths; a longer one is no id this program made or stores. */
const longestId = 256

export function outOfShape(where: string): SyncError {
  return new SyncError('server', `hub answer out of shape: ${where}`)
}

function at(where: string, key: string): string {
  return where === '' ? key : `${where}.${key}`
}

function member(object: WireObject, key: string): unknown {
  return Object.hasOwn(object, key) ? object[key] : undefined
}

export function wireObject(value: unknown, where: string): WireObject {
  if (value === null || typeof value !== 'object' || Array.isArray(value)) throw outOfShape(where || 'answer')
  return value as WireObject
}

export function wireText(object: WireObject, key: string, where: string): string {
  const value = member(object, key)
  if (typeof value !== 'string') throw outOfShape(at(where, key))
  return value
}

/** Absent and null both read as null. */
export function nullableText(object: WireObject, key: string, where: string): string | null {
  const value = member(object, key)
  if (value === undefined || value === null) return null
  if (typeof value !== 'string') throw outOfShape(at(where, key))
  return value
}

/** A hub's own id: a text of 1 to 256 characters, or a whole number, read as text. */
export function wireId(object: WireObject, key: string, where: string): string {
  const value = member(object, key)
  if (typeof value === 'number' && Number.isSafeInteger(value) && value >= 0) return String(value)
  if (typeof value !== 'string' || value.length === 0 || value.length > longestId) throw outOfShape(at(where, key))
  return value
}

function isWireCount(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value >= 0
}

/** A hub sequence number, offset or version: a whole number from 0 that survives JSON exactly. */
export function wireCount(object: WireObject, key: string, where: string): number {
  const value = member(object, key)
  if (!isWireCount(value)) throw outOfShape(at(where, key))
  return value
}

export function nullableCount(object: WireObject, key: string, where: string): number | null {
  const value = member(object, key)
  if (value === undefined || value === null) return null
  if (!isWireCount(value)) throw outOfShape(at(where, key))
  return value
}

export function wireBoolean(object: WireObject, key: string, where: string): boolean {
  const value = member(object, key)
  if (typeof value !== 'boolean') throw outOfShape(at(where, key))
  return value
}

/** Absent reads as false: a hub that says nothing has nothing more. */
export function flag(object: WireObject, key: string, where: string): boolean {
  return member(object, key) === undefined ? false : wireBoolean(object, key, where)
}

export function wireChoice<T extends string>(object: WireObject, key: string, where: string, choices: readonly T[]): T {
  const value = member(object, key)
  if (typeof value !== 'string' || !(choices as readonly string[]).includes(value)) throw outOfShape(at(where, key))
  return value as T
}

export function wireMember(object: WireObject, key: string, where: string): WireObject {
  return wireObject(member(object, key), at(where, key))
}

export function wireList<T>(object: WireObject, key: string, where: string, read: (item: unknown, where: string) => T): T[] {
  const value = member(object, key)
  const place = at(where, key)
  if (!Array.isArray(value)) throw outOfShape(place)
  return value.map((item, index) => read(item, `${place}[${index}]`))
}

/** An answer that is an object with its list under `key`, each item read by `read`. */
export function wireAnswerList<T>(value: unknown, key: string, read: (item: unknown, where: string) => T): T[] {
  return wireList(wireObject(value, ''), key, '', read)
}

/** The version members of an answer; one missing or not a number reads as null, for the engine's verdict. */
export interface WireVersion {
  protocol: number | null
  schemaVersion: number | null
  hubVersion: string | null
}

export function wireVersion(object: WireObject): WireVersion {
  const count = (value: unknown) => (isWireCount(value) ? value : null)
  const hubVersion = member(object, 'hubVersion')
  return {
    protocol: count(member(object, 'protocol')),
    schemaVersion: count(member(object, 'schemaVersion')),
    hubVersion: typeof hubVersion === 'string' ? hubVersion : null,
  }
}
