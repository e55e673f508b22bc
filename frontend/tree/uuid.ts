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

/**
 * The id's text made from character codes in one go: a text pieced together from
 * slices is stored as a chain of pieces, several times the size of the flat text,
 * and an import holds hundreds of thousands of ids.
 */
function idText(bytes: Uint8Array, codes: number[]): string {
  let at = 0
  for (let index = 0; index < 16; index++) {
    const byte = bytes[index]
    codes[at++] = hexDigits[byte >> 4]
    codes[at++] = hexDigits[byte & 0xf]
    if (index === 3 || index === 5 || index === 7 || index === 9) codes[at++] = hyphen
  }
  return String.fromCharCode.apply(null, codes)
}

const maxCounter = 0xfff

/** Makes an independent generator; the page uses the one `uuidV7` below. */
export function createUuidV7(sources: UuidSources = webSources): () => string {
  let lastTime = 0
  let counter = 0
  // Filled anew for every id and read out into its text at once.
  const bytes = new Uint8Array(16)
  const codes = new Array<number>(36).fill(0)
  return () => {
    const clock = Math.floor(sources.now())
    if (clock <= lastTime) {
      counter += 1
      if (counter > maxCounter) {
        lastTime += 1
        counter = 0
      }
    } else {
      lastTime = clock
      counter = 0
    }
    sources.fillRandom(bytes)
    let time = lastTime
    for (let i = 5; i >= 0; i--) {
      bytes[i] = time % 256
      time = Math.floor(time / 256)
    }
    bytes[6] = 0x70 | (counter >> 8)
    bytes[7] = counter & 0xff
    bytes[8] = 0x80 | (bytes[8] & 0x3f)
    return idText(bytes, codes)
  }
}

/** A new record id. The only id generator of the front end's records. */
export const uuidV7 = createUuidV7()
