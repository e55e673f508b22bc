// Finds the character set of a GEDCOM file and decodes it. A byte-order mark
// wins; then the first bytes of UTF-16 without a mark; then the CHAR declaration.

import { decodeAnsel } from './ansel'
import { decodeWindows1252 } from './windows1252'

export type GedcomEncoding = 'UTF-8' | 'UTF-16LE' | 'UTF-16BE' | 'ANSEL' | 'ANSI'

export interface DecodedGedcom {
  text: string
  encoding: GedcomEncoding
}

const DECLARATION_BYTES = 4096
const DECLARATION = /^[ \t]*1[ \t]+CHAR[ \t]+(\S+)/im

export function readDeclaredCharset(bytes: Uint8Array): string | null {
  const head = bytes.subarray(0, DECLARATION_BYTES)
  let text = ''
  for (const byte of head) text += String.fromCharCode(byte)
  const match = DECLARATION.exec(text)
  return match ? match[1].toUpperCase() : null
}

/** The text of bytes that are valid UTF-8, or null; one pass, where a check and then a decode would read a large file twice. */
function decodeStrictUtf8(bytes: Uint8Array): string | null {
  try {
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes)
  } catch {
    return null
  }
}

function decode(label: string, bytes: Uint8Array): string {
  return new TextDecoder(label, { ignoreBOM: true }).decode(bytes)
}

/** UTF-16 without a byte-order mark: a GEDCOM file begins with "0", so one of its first two bytes is zero. */
function utf16WithoutMark(bytes: Uint8Array): GedcomEncoding | null {
  if (bytes.length < 2) return null
  if (bytes[0] === 0 && bytes[1] !== 0) return 'UTF-16BE'
  if (bytes[0] !== 0 && bytes[1] === 0) return 'UTF-16LE'
  return null
}

export function decodeGedcomBytes(bytes: Uint8Array): DecodedGedcom {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) {
    return { text: decode('utf-8', bytes.subarray(3)), encoding: 'UTF-8' }
  }
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return { text: decode('utf-16le', bytes.subarray(2)), encoding: 'UTF-16LE' }
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return { text: decode('utf-16be', bytes.subarray(2)), encoding: 'UTF-16BE' }
  const utf16 = utf16WithoutMark(bytes)
  if (utf16) return { text: decode(utf16.toLowerCase(), bytes), encoding: utf16 }

  const declared = readDeclaredCharset(bytes)
  if (declared === 'ANSEL') return { text: decodeAnsel(bytes), encoding: 'ANSEL' }
  if (declared === 'UTF-8' || declared === 'UTF8') return { text: decode('utf-8', bytes), encoding: 'UTF-8' }
  if (declared === 'UNICODE') return { text: decode('utf-16le', bytes), encoding: 'UTF-16LE' }
  // Programs write ASCII in the header of files that hold UTF-8; pure ASCII reads the same either way.
  const utf8 = declared === null || declared === 'ASCII' ? decodeStrictUtf8(bytes) : null
  if (utf8 !== null) return { text: utf8, encoding: 'UTF-8' }
  return { text: decodeWindows1252(bytes), encoding: 'ANSI' }
}
