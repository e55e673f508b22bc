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
})
