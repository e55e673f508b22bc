// Record ids as their 16 bytes. A large import holds millions of ids at once; as
// texts each takes over 50 bytes of the page's heap and one object more for the
// collector to walk, as bytes 16 outside it.
import { oneByteText } from './oneByteText'

/** A UUID's text: hex digits in groups of 8, 4, 4, 4 and 12 with a dash between, lower case only so that its text comes back the same. */
export const UUID_LENGTH = 36
export const UUID_BYTES = 16
const DASHES = [8, 13, 18, 23]
const DASH = 45
const HEX_DIGITS = new TextEncoder().encode('0123456789abcdef')
const NIBBLE = new Int8Array(128).fill(-1)
HEX_DIGITS.forEach((digit, value) => (NIBBLE[digit] = value))

const nibble = (code: number) => (code < NIBBLE.length ? NIBBLE[code] : -1)

/** Where each byte's two hex digits start in a UUID's text. */
const DIGIT_PAIRS = [0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34]

/** Writes a UUID's 16 bytes at `at`; false, with some of them written, when the text is none. */
export function writeUuid(text: string, bytes: Uint8Array, at: number): boolean {
  if (text.length !== UUID_LENGTH) return false
  for (const dash of DASHES) if (text.charCodeAt(dash) !== DASH) return false
  for (let pair = 0; pair < UUID_BYTES; pair++) {
    const i = DIGIT_PAIRS[pair]
    const high = nibble(text.charCodeAt(i))
    const low = nibble(text.charCodeAt(i + 1))
    if (high < 0 || low < 0) return false
    bytes[at + pair] = (high << 4) | low
  }
  return true
}

/**
 * The letters of the ids being read, kept from call to call: a new array per read
 * came to near a gigabyte of spent memory outside the heap over a million-person
 * commit, for the collector to find and give back.
 */
let uuidLetters = new Uint8Array(0)

/** Ids made as one text: a text of a whole chunk's ids is too large to be made among the young objects, so each would go to the old ones. */
const UUIDS_PER_TEXT = 1024

/** Writes the letters of the ids in `bytes` into `chars` from its start. */
function writeLetters(bytes: Uint8Array, chars: Uint8Array): void {
  for (let at = 0, out = 0; at < bytes.length; ) {
    const place = out % UUID_LENGTH
    if (place === DASHES[0] || place === DASHES[1] || place === DASHES[2] || place === DASHES[3]) {
      chars[out++] = DASH
      continue
    }
    const byte = bytes[at++]
    chars[out++] = HEX_DIGITS[byte >> 4]
    chars[out++] = HEX_DIGITS[byte & 15]
  }
}

/** The texts of the `count` UUIDs in `bytes` at once: one text cut in pieces costs far less than a text built per id. */
export function readUuids(bytes: Uint8Array, count: number): string[] {
  if (uuidLetters.length < count * UUID_LENGTH) uuidLetters = new Uint8Array(count * UUID_LENGTH)
  writeLetters(bytes.subarray(0, count * UUID_BYTES), uuidLetters)
  const texts: string[] = new Array(count)
  for (let from = 0; from < count; from += UUIDS_PER_TEXT) {
    const rows = Math.min(UUIDS_PER_TEXT, count - from)
    const text = oneByteText(uuidLetters.subarray(from * UUID_LENGTH, (from + rows) * UUID_LENGTH))
    for (let row = 0; row < rows; row++) texts[from + row] = text.slice(row * UUID_LENGTH, (row + 1) * UUID_LENGTH)
  }
  return texts
}

const oneId = new Uint8Array(UUID_LENGTH)

/** The text of the UUID whose bytes start at `at`, as a text of its own: a piece of a longer text would keep that text alive. */
export function readUuid(bytes: Uint8Array, at: number): string {
  writeLetters(bytes.subarray(at, at + UUID_BYTES), oneId)
  const c = oneId
  return String.fromCharCode(
    c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15], c[16], c[17],
    c[18], c[19], c[20], c[21], c[22], c[23], c[24], c[25], c[26], c[27], c[28], c[29], c[30], c[31], c[32], c[33], c[34], c[35],
  )
}
