// Small readers of node values shared by the record mappings.

import { isWhiteSpace, type GedcomNode, type NodeStore } from '../gedcom'

export function firstChild(node: GedcomNode, tag: string): GedcomNode | undefined {
  return node.child(tag)
}

export function trimmedOrNull(text: string | undefined | null): string | null {
  const trimmed = text?.trim() ?? ''
  return trimmed === '' ? null : trimmed
}

const AT = 64

/**
 * The xref id of a pointer value (@I12@ gives I12), or null when the value is no
 * pointer; read by index, as a file holds a pointer or more per person.
 */
export function pointerId(value: string): string | null {
  return pointerIn(value, 0, value.length)
}

/** `pointerId` of a node's value, read where the value lies, without cutting the value out first. */
export function nodePointerId(store: NodeStore, index: number): string | null {
  return store.isJoined(index) ? pointerId(store.value(index)) : pointerIn(store.source, store.valueStarts[index], store.valueEnds[index])
}

function pointerIn(text: string, start: number, end: number): string | null {
  let first = start
  let last = end - 1
  while (first <= last && isWhiteSpace(text.charCodeAt(first))) first++
  while (last > first && isWhiteSpace(text.charCodeAt(last))) last--
  if (last - first < 2 || text.charCodeAt(first) !== AT || text.charCodeAt(last) !== AT) return null
  for (let i = first + 1; i < last; i++) {
    const code = text.charCodeAt(i)
    if (code === AT || isWhiteSpace(code)) return null
  }
  return text.slice(first + 1, last)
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
