import { describe, expect, it } from 'vitest'
import { utf8Bytes } from './utf8Bytes'

const MARK = new Uint8Array([0xef, 0xbb, 0xbf])

describe('UTF-8 bytes of a text', () => {
  it.each([
    ['empty text', ''],
    ['plain text', '0 HEAD\r\n1 CHAR UTF-8\r\n'],
    ['letters of two bytes only, more than the first buffer holds', 'ë'.repeat(5000)],
    ['three-byte letters after plain text', 'a'.repeat(300) + '€'.repeat(400)],
    ['pairs of surrogates where the buffer runs out', 'x'.repeat(17) + '😀'.repeat(1000)],
    ['a lone surrogate', 'a\ud800b'],
  ])('are those of the encoder: %s', (_, text) => {
    expect(utf8Bytes(text)).toEqual(new TextEncoder().encode(text))
    expect(utf8Bytes(text, MARK)).toEqual(new Uint8Array([...MARK, ...new TextEncoder().encode(text)]))
  })

  it.each([
    ['no parts', []],
    ['empty parts among others', ['', '0 HEAD\r\n', '', '1 CHAR UTF-8\r\n']],
    ['a part of plain text, then one larger than all the room left', ['a'.repeat(40), '€'.repeat(3000)]],
    ['pairs of surrogates in a later part where the buffer runs out', ['x'.repeat(900), 'y'.repeat(17) + '😀'.repeat(1000), 'z']],
  ])('of parts are those of the joined text: %s', (_, parts) => {
    expect(utf8Bytes(parts, MARK)).toEqual(new Uint8Array([...MARK, ...new TextEncoder().encode(parts.join(''))]))
  })
})
