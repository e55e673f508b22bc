import { describe, expect, it } from 'vitest'
import { parseGedcomLines } from '../gedcom'
import { nodePointerId, pointerId } from './nodeValues'

const POINTERS: [string, string | null][] = [
  ['@I1@', 'I1'],
  ['  @I1@ \t', 'I1'],
  ['@VOID@', 'VOID'],
  ['@x@\n', 'x'],
  ['@I 1@', null],
  ['@I\u00a01@', null],
  ['@I\u20281@', null],
  ['@I@1@', null],
  ['@@', null],
  ['@@@', null],
  ['@', null],
  ['@I1', null],
  ['I1@', null],
  ['', null],
  ['tekst @I1@', null],
]

describe('pointerId', () => {
  it.each(POINTERS)('reads %j as %j', (value, expected) => {
    expect(pointerId(value)).toBe(expected)
  })

  // A file writes a value that begins with @ with @@.
  const written = POINTERS.filter(([value]) => !value.startsWith('@@'))
  it.each(written)('reads %j in place in the file, or joined from its lines, as %j', (value, expected) => {
    // A value with a line break is joined from a CONT line; any other stays where the file has it.
    const [first, ...rest] = value.split('\n')
    const document = parseGedcomLines(['0 @R1@ _REC', `1 _PTR ${first}`, ...rest.map((more) => `2 CONT ${more}`)].join('\n'))
    const pointer = document.records[0].children[0]
    expect(pointer.value).toBe(value)
    expect(nodePointerId(pointer.store, pointer.index)).toBe(expected)
  })

  it('reads a pointer written with a doubled first at-sign as the value it stands for', () => {
    const pointer = parseGedcomLines('0 @R1@ _REC\n1 _PTR @@I1@').records[0].children[0]
    expect([pointer.value, nodePointerId(pointer.store, pointer.index)]).toEqual(['@I1@', pointerId('@I1@')])
  })
})
