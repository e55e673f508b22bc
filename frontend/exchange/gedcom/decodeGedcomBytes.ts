// Finds the character set of a GEDCOM file and decodes it. A byte-order mark
// wins; then the first bytes of UTF-16 without a mark; then the CHAR declaration.

import { decodeAnsel } from './ansel'
import { decodeWindows1252 } from './windows1252'
import type { Steps } from '@/shell/lib/pacer'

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

/** How a file's bytes become text: from which byte, in code units of how many bytes. */
interface Decoding {
  encoding: GedcomEncoding
  skip: number
  unit: 1 | 2
  bigEndian: boolean
  /** The text of whole lines of the file, or null when they are not valid in this encoding. */
  decode: (bytes: Uint8Array) => string | null
}

const decoding = (encoding: GedcomEncoding, decode: Decoding['decode'], skip = 0): Decoding => ({
  encoding,
  skip,
  unit: encoding === 'UTF-16LE' || encoding === 'UTF-16BE' ? 2 : 1,
  bigEndian: encoding === 'UTF-16BE',
  decode,
})

const byLabel = (label: string) => (bytes: Uint8Array) => decode(label, bytes)
const WINDOWS_1252 = decoding('ANSI', decodeWindows1252)

/** The decoding a file asks for; bytes that prove not to be UTF-8 after all are read as windows-1252. */
function decodingOf(bytes: Uint8Array): Decoding {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return decoding('UTF-8', byLabel('utf-8'), 3)
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return decoding('UTF-16LE', byLabel('utf-16le'), 2)
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return decoding('UTF-16BE', byLabel('utf-16be'), 2)
  const utf16 = utf16WithoutMark(bytes)
  if (utf16) return decoding(utf16, byLabel(utf16.toLowerCase()))

  const declared = readDeclaredCharset(bytes)
  if (declared === 'ANSEL') return decoding('ANSEL', decodeAnsel)
  if (declared === 'UTF-8' || declared === 'UTF8') return decoding('UTF-8', byLabel('utf-8'))
  if (declared === 'UNICODE') return decoding('UTF-16LE', byLabel('utf-16le'))
  // Programs write ASCII in the header of files that hold UTF-8; pure ASCII reads the same either way.
  if (declared === null || declared === 'ASCII') return decoding('UTF-8', decodeStrictUtf8)
  return WINDOWS_1252
}

export function decodeGedcomBytes(bytes: Uint8Array): DecodedGedcom {
  const chosen = decodingOf(bytes)
  const text = chosen.decode(bytes.subarray(chosen.skip))
  if (text !== null) return { text, encoding: chosen.encoding }
  return { text: decodeWindows1252(bytes), encoding: 'ANSI' }
}

/** The text of a file in parts, each of whole lines. */
export interface DecodedGedcomParts {
  parts: string[]
  encoding: GedcomEncoding
}

/**
 * Bytes decoded a part at a time: one text of hundreds of megabytes takes the page
 * hundreds of milliseconds to make in one go, a part a few. Each part ends at a line
 * end, so no line is cut in two.
 */
export function* decodeGedcomPartsSteps(bytes: Uint8Array, partBytes = GEDCOM_PART_BYTES): Steps<DecodedGedcomParts> {
  const chosen = decodingOf(bytes)
  const parts: string[] = []
  for (let at = chosen.skip; at < bytes.length; ) {
    const end = partEnd(bytes, at, at + partBytes, chosen.unit, chosen.bigEndian)
    const part = chosen.decode(bytes.subarray(at, end))
    if (part === null) return yield* decodeWindows1252Parts(bytes, partBytes)
    parts.push(part)
    at = end
    yield
  }
  return { parts, encoding: chosen.encoding }
}

function* decodeWindows1252Parts(bytes: Uint8Array, partBytes: number): Steps<DecodedGedcomParts> {
  const parts: string[] = []
  for (let at = 0; at < bytes.length; ) {
    const end = partEnd(bytes, at, at + partBytes, 1, false)
    parts.push(decodeWindows1252(bytes.subarray(at, end)))
    at = end
    yield
  }
  return { parts, encoding: WINDOWS_1252.encoding }
}

/** A part of this many bytes decodes in a few milliseconds; parts of 8 MB took up to 60 ms each at the start of a large file. */
export const GEDCOM_PART_BYTES = 4 * 1024 * 1024

const LF = 10
const CR = 13

/** The code unit at `at` (of `unit` bytes). */
function unitAt(bytes: Uint8Array, at: number, unit: 1 | 2, bigEndian: boolean): number {
  if (unit === 1) return bytes[at]
  return bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8)
}

/**
 * Where a part from `from` ends: after the last line end before `target`, else after
 * the first one from there (a line longer than a part), else at the end of the bytes.
 * A CR LF stays whole.
 */
function partEnd(bytes: Uint8Array, from: number, target: number, unit: 1 | 2, bigEndian: boolean): number {
  if (target >= bytes.length) return bytes.length
  const afterLineEnd = (at: number) => {
    const next = at + unit
    return unitAt(bytes, at, unit, bigEndian) === CR && next < bytes.length && unitAt(bytes, next, unit, bigEndian) === LF ? next + unit : next
  }
  const last = target - ((target - from) % unit) - unit
  for (let at = last; at >= from; at -= unit) {
    const code = unitAt(bytes, at, unit, bigEndian)
    if (code === LF || code === CR) return afterLineEnd(at)
  }
  for (let at = last + unit; at + unit <= bytes.length; at += unit) {
    const code = unitAt(bytes, at, unit, bigEndian)
    if (code === LF || code === CR) return afterLineEnd(at)
  }
  return bytes.length
}
