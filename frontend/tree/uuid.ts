// Record ids: UUID version 7 whose 12-bit field after the version holds a counter,
// so that ids made in one page sort in the order they were made, also when the
// clock stands still or steps back.

export interface UuidSources {
  /** Milliseconds since the Unix epoch. */
  now(): number
  /** Fills the array with cryptographically strong random bytes. */
  fillRandom(bytes: Uint8Array<ArrayBuffer>): void
}

const webSources: UuidSources = {
  now: () => Date.now(),
  fillRandom: (bytes) => crypto.getRandomValues(bytes),
}

const hexDigits = Uint8Array.from('0123456789abcdef', (digit) => digit.charCodeAt(0))
/** The character codes of each byte's two hex digits. */
const highDigit = Uint8Array.from({ length: 256 }, (_, byte) => hexDigits[byte >> 4])
const lowDigit = Uint8Array.from({ length: 256 }, (_, byte) => hexDigits[byte & 0xf])
const hyphen = '-'.charCodeAt(0)
const versionDigit = '7'.charCodeAt(0)
const maxCounter = 0xfff
/** Eight random bytes per id: one call of the random source per 512 ids. */
const poolSize = 4096

/** Writes the six hex digits of a 24-bit `value` into `codes` from `at`. */
function writeSixDigits(codes: Uint8Array, at: number, value: number): void {
  let rest = value
  for (let digit = at + 5; digit >= at; digit--) {
    codes[digit] = hexDigits[rest & 0xf]
    rest >>>= 4
  }
}

/**
 * Makes an independent generator; the page uses the one `uuidV7` below. An import
 * draws over a million ids, so the work per id is kept small: the twelve time
 * digits are written only when the millisecond changes, the random bytes are read
 * straight from a pool the source refills, and the text is made by one
 * `String.fromCharCode` call. Made in one go the text is flat; one pieced
 * together from shorter texts is stored as a chain of pieces, several times the
 * size of the flat text.
 */
export function createUuidV7(sources: UuidSources = webSources): () => string {
  let lastTime = -1
  let counter = 0
  const time = new Uint8Array(12)
  const pool = new Uint8Array(poolSize)
  let used = poolSize
  return () => {
    const clock = Math.floor(sources.now())
    let next = lastTime
    if (clock <= lastTime) {
      counter += 1
      if (counter > maxCounter) {
        next += 1
        counter = 0
      }
    } else {
      next = clock
      counter = 0
    }
    if (next !== lastTime) {
      lastTime = next
      // Two 24-bit halves: bit operations work on 32 bits only.
      writeSixDigits(time, 0, Math.floor(next / 0x1000000))
      writeSixDigits(time, 6, next % 0x1000000)
    }
    if (used + 8 > poolSize) {
      sources.fillRandom(pool)
      used = 0
    }
    const at = used
    used += 8
    const variant = 0x80 | (pool[at] & 0x3f)
    return String.fromCharCode(
      time[0], time[1], time[2], time[3], time[4], time[5], time[6], time[7], hyphen,
      time[8], time[9], time[10], time[11], hyphen,
      versionDigit, hexDigits[counter >> 8], hexDigits[(counter >> 4) & 0xf], hexDigits[counter & 0xf], hyphen,
      highDigit[variant], lowDigit[variant], highDigit[pool[at + 1]], lowDigit[pool[at + 1]], hyphen,
      highDigit[pool[at + 2]], lowDigit[pool[at + 2]], highDigit[pool[at + 3]], lowDigit[pool[at + 3]],
      highDigit[pool[at + 4]], lowDigit[pool[at + 4]], highDigit[pool[at + 5]], lowDigit[pool[at + 5]],
      highDigit[pool[at + 6]], lowDigit[pool[at + 6]], highDigit[pool[at + 7]], lowDigit[pool[at + 7]],
    )
  }
}

/** A new record id. The only id generator of the front end's records. */
export const uuidV7 = createUuidV7()
