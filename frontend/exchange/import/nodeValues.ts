// Small readers of node values shared by the record mappings.

import { detachedText, isWhiteSpace, type GedcomNode, type NodeStore } from '../gedcom'
import type { RecordIds } from './recordIds'

export function firstChild(node: GedcomNode, tag: string): GedcomNode | undefined {
  return node.child(tag)
}

export function trimmedOrNull(text: string | undefined | null): string | null {
  const trimmed = text?.trim() ?? ''
  return trimmed === '' ? null : trimmed
}

const AT = 64

/** Where the id of a pointer lies, between its at-signs; one object reused for every pointer read. */
const found = { start: 0, end: 0 }

/**
 * Whether the text from `start` to `end` is a pointer (spaces around it
 * allowed), its id then in `found`. Read by index, as a file holds a pointer or
 * more per person.
 */
function findPointer(text: string, start: number, end: number): boolean {
  let first = start
  let last = end - 1
  while (first <= last && isWhiteSpace(text.charCodeAt(first))) first++
  while (last > first && isWhiteSpace(text.charCodeAt(last))) last--
  if (last - first < 2 || text.charCodeAt(first) !== AT || text.charCodeAt(last) !== AT) return false
  for (let i = first + 1; i < last; i++) {
    const code = text.charCodeAt(i)
    if (code === AT || isWhiteSpace(code)) return false
  }
  found.start = first + 1
  found.end = last
  return true
}

/** The xref id of a pointer value (@I12@ gives I12), or null when the value is no pointer. */
export function pointerId(value: string): string | null {
  return findPointer(value, 0, value.length) ? value.slice(found.start, found.end) : null
}

/** Finds the pointer in a node's value where the value lies, without cutting the value out first; gives the text it lies in. */
function findNodePointer(store: NodeStore, index: number): string | null {
  if (store.isJoined(index)) {
    const value = store.value(index)
    return findPointer(value, 0, value.length) ? value : null
  }
  const source = store.sourceOf(index)
  return findPointer(source, store.valueStarts[index], store.valueEnd(index)) ? source : null
}

/** `pointerId` of a node's value. */
export function nodePointerId(store: NodeStore, index: number): string | null {
  const text = findNodePointer(store, index)
  return text === null ? null : detachedText(text.slice(found.start, found.end))
}

/** What `pointedRecord` gives for a value that is no pointer, for @VOID@, and for a pointer that reaches no record of the kind. */
export const NOT_A_POINTER = -1
export const VOID_RECORD = -2
export const NO_SUCH_RECORD = -3

/** The number in `ids` of the record a node's value points to, or one of the three above. */
export function pointedRecord(store: NodeStore, index: number, ids: RecordIds): number {
  const text = findNodePointer(store, index)
  if (text === null) return NOT_A_POINTER
  const number = ids.numberIn(text, found.start, found.end)
  if (number >= 0) return number
  const isVoid = found.end - found.start === VOID_POINTER.length && text.startsWith(VOID_POINTER, found.start)
  return isVoid ? VOID_RECORD : NO_SUCH_RECORD
}

/** GEDCOM 7 writes @VOID@ where a pointer is required but nothing is pointed to: no fault of the file. */
export const VOID_POINTER = 'VOID'

/** QUAY and its Aldfaer relatives: a whole number from 0 to 3 (an empty value reads as 0). */
export function readQuality(value: string): number | null {
  const number = Number(value.trim())
  return Number.isInteger(number) && number >= 0 && number <= 3 ? number : null
}

/** An event's trimmed value that says no more than that the event happened: nothing, or Y. */
export function onlySaysItHappened(trimmed: string): boolean {
  return trimmed === '' || trimmed === 'Y' || trimmed === 'y'
}

/** The first line of a value, for showing it as an extension's value. */
export function firstLine(value: string): string {
  const end = value.indexOf('\n')
  return end < 0 ? value : value.slice(0, end)
}
