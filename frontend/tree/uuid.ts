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
  fillRandom: (bytes) => {
    crypto.getRandomValues(bytes)
  },
}

const maxCounter = 0xfff

/** Makes an independent generator; the page uses the one `uuidV7` below. */
export function createUuidV7(sources: UuidSources = webSources): () => string {
  let lastTime = 0
  let counter = 0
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
    const bytes = new Uint8Array(16)
    sources.fillRandom(bytes)
    let time = lastTime
    for (let i = 5; i >= 0; i--) {
      bytes[i] = time % 256
      time = Math.floor(time / 256)
    }
    bytes[6] = 0x70 | (counter >> 8)
    bytes[7] = counter & 0xff
    bytes[8] = 0x80 | (bytes[8] & 0x3f)
    const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('')
    return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`
  }
}

/** A new record id. The only id generator of the front end's records. */
export const uuidV7 = createUuidV7()
