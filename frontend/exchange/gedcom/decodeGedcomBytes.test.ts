import { describe, expect, it } from 'vitest'
import { runSteps } from '@/shell/lib/pacer'
import { decodeAnsel, decodeGedcomBytes, decodeGedcomPartsSteps, readDeclaredCharset } from '.'

const bytes = (...parts: (string | number[])[]) =>
  new Uint8Array(parts.flatMap((part) => (typeof part === 'string' ? [...new TextEncoder().encode(part)] : part)))

const utf16 = (text: string, littleEndian: boolean) => {
  const out = new Uint8Array(text.length * 2)
  const view = new DataView(out.buffer)
  for (let i = 0; i < text.length; i++) view.setUint16(i * 2, text.charCodeAt(i), littleEndian)
  return out
}

describe('decodeGedcomBytes', () => {
  it.each([
    ['a byte-order mark wins over an ANSEL declaration', bytes([0xef, 0xbb, 0xbf], '0 HEAD\n1 CHAR ANSEL\n1 NOTE é'), 'UTF-8', 'é'],
    ['plain ASCII without declaration is UTF-8', bytes('0 HEAD\n0 TRLR'), 'UTF-8', 'TRLR'],
    ['ill-formed UTF-8 without declaration is windows-1252', bytes('0 HEAD\n1 NOTE ', [0x80]), 'ANSI', '€'],
    ['utf8 in lower case without hyphen', bytes('0 HEAD\n1 char utf8\n1 NOTE é'), 'UTF-8', 'é'],
    ['a declaration of ASCII over valid UTF-8 is read as UTF-8', bytes('0 HEAD\n1 CHAR ASCII\n1 NOTE é'), 'UTF-8', 'é'],
    ['a declaration of ASCII over other bytes is windows-1252', bytes('0 HEAD\n1 CHAR ASCII\n1 NOTE ', [0xe9]), 'ANSI', 'é'],
    ['a declaration of ANSI wins over valid UTF-8', bytes('0 HEAD\n1 CHAR ANSI\n1 NOTE é'), 'ANSI', 'Ã©'],
    ['ANSEL', bytes('0 HEAD\n1 CHAR ANSEL\n1 NOTE ', [0xe2], 'e'), 'ANSEL', 'é'],
  ])('%s', (_name, input, encoding, fragment) => {
    const decoded = decodeGedcomBytes(input)
    expect(decoded.encoding).toBe(encoding)
    expect(decoded.text).toContain(fragment)
  })

  it('recognises UTF-16 with and without byte-order mark from the first bytes', () => {
    const text = '0 HEAD\n1 CHAR UNICODE\n1 NOTE Brøderbund — ok\n0 TRLR\n'
    for (const littleEndian of [true, false]) {
      const plain = utf16(text, littleEndian)
      const marked = new Uint8Array([...(littleEndian ? [0xff, 0xfe] : [0xfe, 0xff]), ...plain])
      for (const input of [plain, marked]) {
        expect(decodeGedcomBytes(input)).toEqual({ text, encoding: littleEndian ? 'UTF-16LE' : 'UTF-16BE' })
      }
    }
  })

  it('reads the declaration case-insensitively from the first lines only', () => {
    expect(readDeclaredCharset(bytes('0 HEAD\n  1   char   ansel\n'))).toBe('ANSEL')
    expect(readDeclaredCharset(bytes('0 HEAD\n2 CHAR ANSEL\n'))).toBeNull()
    expect(readDeclaredCharset(bytes('0 HEAD\n1 NOTE ' + 'x'.repeat(5000) + '\n1 CHAR ANSEL\n'))).toBeNull()
  })
})

describe('decoding in parts', () => {
  const lines = '0 HEAD\n1 NOTE Brøderbund — één\n2 CONT ' + 'x'.repeat(40) + '\n0 TRLR\n'
  it.each([
    ['UTF-8 after a byte-order mark', bytes([0xef, 0xbb, 0xbf], lines)],
    ['UTF-8 without declaration', bytes(lines)],
    ['UTF-16LE with a mark', new Uint8Array([0xff, 0xfe, ...utf16(lines, true)])],
    ['UTF-16BE without a mark', utf16(lines, false)],
    ['UTF-16LE with CR LF', utf16(lines.replaceAll('\n', '\r\n'), true)],
    ['ANSEL', bytes('0 HEAD\n1 CHAR ANSEL\n1 NOTE ', [0xe2], 'e\n1 NOTE ', [0xe8], 'a\n0 TRLR\n')],
    ['bytes that prove not to be UTF-8 far into the file', bytes(lines, '1 NOTE ', [0x80], '\n0 TRLR\n')],
    ['CR LF line ends', bytes(lines.replaceAll('\n', '\r\n'))],
    ['CR line ends only', bytes(lines.replaceAll('\n', '\r'))],
    ['no line end at the end', bytes('0 HEAD\n1 NOTE last')],
  ])('%s gives the text of the whole file, in whole lines', (_name, input) => {
    const whole = decodeGedcomBytes(input)
    for (const partBytes of [1, 5, 64, 1 << 20]) {
      const { parts, encoding } = runSteps(decodeGedcomPartsSteps(input, partBytes))
      expect(encoding).toBe(whole.encoding)
      expect(parts.join('')).toBe(whole.text)
      for (const [at, part] of parts.slice(0, -1).entries()) {
        expect(part).toMatch(/[\r\n]$/)
        expect(part.endsWith('\r') && parts[at + 1].startsWith('\n')).toBe(false)
      }
    }
  })

  it('cuts a large file into several parts', () => {
    expect(runSteps(decodeGedcomPartsSteps(bytes(lines.repeat(100)), 256)).parts.length).toBeGreaterThan(10)
  })
})

describe('decodeAnsel', () => {
  it.each([
    ['two marks follow the letter in the order read', [0xe8, 0xe2, 0x61], 'ä\u0301'],
    ['a mark at the end of the file is kept at the end', [0x61, 0xe2], 'a\u0301'],
    ['a mark before a line break follows it', [0xe2, 0x0a], '\n\u0301'],
    ['spacing characters', [0xa2, 0xb2, 0xc7, 0xb9], 'Øøß£'],
    ['bytes in neither table', [0x80, 0xbe, 0xeb, 0xff], '\ufffd\ufffd\ufffd\ufffd'],
  ])('%s', (_name, input, expected) => {
    expect(decodeAnsel(new Uint8Array(input))).toBe(expected.normalize('NFC'))
  })

  it('survives long runs of combining marks', () => {
    const input = new Uint8Array(100_000).fill(0xe2)
    expect(decodeAnsel(input).length).toBe(100_000)
  })
})
