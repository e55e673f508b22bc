// Record ids: UUID version 7 whose 12-bit field after the version holds a counter,
// so that ids made in one page sort in the order they were made, also when the
// clock stands still or steps back.

export interface UuidSources {
  /** Milliseconds since the Unix epoch. */
  now(): number
  /** Fills the array with cryptographically strong random bytes. */
  fillRandom(bytes: Uint8Array<ArrayBuffer>): void
}

// One call of the crypto source per 4,096 bytes: an import draws hundreds of
// thousands of ids, and a call per id costs more than the rest of the id.
const randomPool = new Uint8Array(4096)
let randomUsed = randomPool.length

const webSources: UuidSources = {
  now: () => Date.now(),
  fillRandom: (bytes) => {
    if (randomUsed + bytes.length > randomPool.length) {
      crypto.getRandomValues(randomPool)
      randomUsed = 0
    }
    for (let i = 0; i < bytes.length; i++) bytes[i] = randomPool[randomUsed++]
  },
}

const hexDigits = [...'0123456789abcdef'].map((digit) => digit.charCodeAt(0))
const hyphen = '-'.charCodeAt(0)
const maxCounter = 0xfff
/** Where the hex digits of each random byte (the last eight bytes of the id) stand in its text. */
const randomAt = [19, 21, 24, 26, 28, 30, 32, 34]

/** Writes `digits` hex digits of `value` ending before `end`. */
function writeHex(codes: number[], end: number, digits: number, value: number): void {
  let rest = value
  for (let at = end - 1; at >= end - digits; at--) {
    codes[at] = hexDigits[rest % 16]
    rest = Math.floor(rest / 16)
  }
}

/**
 * Makes an independent generator; the page uses the one `uuidV7` below. The id's
 * text is kept as character codes from one id to the next: the time digits change
 * only when the millisecond does, so an import drawing hundreds of thousands of
 * ids writes little more than the counter and the random part for each. The text
 * is made from the codes in one go: a text pieced together from slices is stored
 * as a chain of pieces, several times the size of the flat text.
 */
export function createUuidV7(sources: UuidSources = webSources): () => string {
  let lastTime = -1
  let counter = 0
  const random = new Uint8Array(8)
  const codes = new Array<number>(36).fill(hexDigits[0])
  for (const at of [8, 13, 18, 23]) codes[at] = hyphen
  codes[14] = hexDigits[7]
  return () => {
    const clock = Math.floor(sources.now())
    let time = lastTime
    if (clock <= lastTime) {
      counter += 1
      if (counter > maxCounter) {
        time += 1
        counter = 0
      }
    } else {
      time = clock
      counter = 0
    }
    if (time !== lastTime) {
      lastTime = time
      writeHex(codes, 8, 8, Math.floor(time / 0x10000))
      writeHex(codes, 13, 4, time % 0x10000)
    }
    writeHex(codes, 18, 3, counter)
    sources.fillRandom(random)
    random[0] = 0x80 | (random[0] & 0x3f)
    for (let i = 0; i < 8; i++) {
      const byte = random[i]
      codes[randomAt[i]] = hexDigits[byte >> 4]
      codes[randomAt[i] + 1] = hexDigits[byte & 0xf]
    }
    return String.fromCharCode.apply(null, codes)
  }
}

/** A new record id. The only id generator of the front end's records. */
export const uuidV7 = createUuidV7()
