// Short texts that repeat in a file (places, dates, pointers, occupations) taken
// from the file's text once and shared: a large file holds millions of values,
// and each one cut out anew is an object the collector must copy and keep.

/** Longer values are seldom equal and are cut out as they are. */
const LONGEST_SHARED = 64
/** A table that forgets on a clash: bounded memory whatever the file holds, small for a small text. */
const MOST_SLOTS = 1 << 16
const FEWEST_SLOTS = 64
const CHARACTERS_PER_SLOT = 16

export class RepeatedTexts {
  private readonly slots: (string | undefined)[]
  private readonly mask: number

  constructor(private readonly text: string) {
    let size = FEWEST_SLOTS
    while (size < MOST_SLOTS && size * CHARACTERS_PER_SLOT < text.length) size *= 2
    this.slots = new Array<string | undefined>(size)
    this.mask = size - 1
  }

  /** `text.slice(start, end)`, the same string as last time when those characters came before. */
  slice(start: number, end: number): string {
    const { text } = this
    const length = end - start
    if (length > LONGEST_SHARED) return text.slice(start, end)
    let hash = length
    for (let i = start; i < end; i++) hash = (Math.imul(hash, 31) + text.charCodeAt(i)) | 0
    const slot = (hash ^ (hash >>> 16)) & this.mask
    const known = this.slots[slot]
    if (known !== undefined && known.length === length && text.startsWith(known, start)) return known
    const fresh = text.slice(start, end)
    this.slots[slot] = fresh
    return fresh
  }
}
