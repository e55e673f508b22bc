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
/**
 * Two characters as one 16-bit unit in the platform's byte order: an id is
 * written a pair of characters at a time, half the stores of one at a time.
 */
const littleEndian = new Uint8Array(Uint16Array.of(1).buffer)[0] === 1
const pair = (first: number, second: number) => (littleEndian ? first | (second << 8) : (first << 8) | second)
/** Each byte's two hex digits as one pair. */
const hexPair = Uint16Array.from({ length: 256 }, (_, byte) => pair(highDigit[byte], lowDigit[byte]))
const maxCounter = 0xfff
/** Eight random bytes per id: one call of the random source per 512 ids. */
const poolSize = 4096
const ID_LENGTH = 36

/** Writes the six hex digits of a 24-bit `value` into `codes` from `at`. */
function writeSixDigits(codes: Uint8Array, at: number, value: number): void {
  let rest = value
  for (let digit = at + 5; digit >= at; digit--) {
    codes[digit] = hexDigits[rest & 0xf]
    rest >>>= 4
  }
}

/** Draws ids; made by `createUuidV7`. */
export interface UuidV7Generator {
  (): string
  /**
   * `count` ids at one reading of the clock, the same ids as `count` calls would
   * give within that millisecond. For a synchronous job that draws very many,
   * such as an import: reading the clock is a large part of the cost of an id.
   */
  many(count: number): string[]
}

/**
 * Makes an independent generator; the page uses the one `uuidV7` below. An import
 * draws over a million ids, so the work per id is kept small: the twelve time
 * digits are worked out only when the millisecond changes, the characters are
 * written two at a time, the random bytes are read straight from a pool the
 * source refills, and the text is made by one
 * `String.fromCharCode` call. Made in one go the text is flat; one pieced
 * together from shorter texts is stored as a chain of pieces, several times the
 * size of the flat text.
 */
export function createUuidV7(sources: UuidSources = webSources): UuidV7Generator {
  let lastTime = -1
  let counter = 0
  const time = new Uint8Array(12)
  /** The first 14 characters, the time with its hyphens, as pairs: the same for every id of a millisecond. */
  const timePairs = new Uint16Array(7)
  const pool = new Uint8Array(poolSize)
  let used = poolSize
  const single = new Uint16Array(ID_LENGTH / 2)
  const singleCodes = new Uint8Array(single.buffer)

  /** Moves the time and counter on for one id made at `clock`. */
  function advance(clock: number): void {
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
      for (let at = 0; at < 4; at++) timePairs[at] = pair(time[2 * at], time[2 * at + 1])
      timePairs[4] = pair(hyphen, time[8])
      timePairs[5] = pair(time[9], time[10])
      timePairs[6] = pair(time[11], hyphen)
    }
  }

  /** The id of the current time and counter, written as character pairs and made into one flat text. */
  function make(): string {
    if (used + 8 > poolSize) {
      sources.fillRandom(pool)
      used = 0
    }
    const random = used
    used += 8
    const pairs = single
    for (let i = 0; i < 7; i++) pairs[i] = timePairs[i]
    pairs[7] = pair(versionDigit, hexDigits[counter >> 8])
    pairs[8] = hexPair[counter & 0xff]
    const variant = 0x80 | (pool[random] & 0x3f)
    pairs[9] = pair(hyphen, highDigit[variant])
    pairs[10] = pair(lowDigit[variant], highDigit[pool[random + 1]])
    pairs[11] = pair(lowDigit[pool[random + 1]], hyphen)
    for (let byte = 2; byte < 8; byte++) pairs[10 + byte] = hexPair[pool[random + byte]]
    // One text from the codes: a text cut from a longer one would keep a slice and that text both.
    const c = singleCodes
    return String.fromCharCode(
      c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15], c[16], c[17],
      c[18], c[19], c[20], c[21], c[22], c[23], c[24], c[25], c[26], c[27], c[28], c[29], c[30], c[31], c[32], c[33], c[34], c[35],
    )
  }

  const generate = (() => {
    advance(Math.floor(sources.now()))
    return make()
  }) as UuidV7Generator

  generate.many = (count) => {
    const clock = Math.floor(sources.now())
    const ids: string[] = new Array(count)
    for (let id = 0; id < count; id++) {
      advance(clock)
      ids[id] = make()
    }
    return ids
  }
  return generate
}

/** A new record id. The only id generator of the front end's records. */
export const uuidV7 = createUuidV7()
