// The values a file joins from CONT and CONC lines, one byte a letter in one buffer.
// A file with a note per person joins a value per person: as texts they were a
// million objects for the collector to mark at each full collection while the
// analysis held the parsed file.
import { grownBytes } from '@/shell/lib/grownBytes'
import { releaseBuffer } from '@/shell/lib/releaseBuffer'
import { oneByteText } from '@/tree/oneByteText'

/** Letters from here on take two bytes: a value holding one is kept as its text. */
const WIDE_FROM = 0x100
const FIRST_BYTES = 1 << 12

export class JoinedValues {
  private letters = new Uint8Array(FIRST_BYTES)
  private used = 0
  /** Where each value's letters run in `letters`; a value kept as its text in `wide` runs nowhere. */
  private readonly starts: number[] = []
  private readonly ends: number[] = []
  private readonly wide = new Map<number, string>()

  /** Keeps `text` as a new value; answers its number. */
  add(text: string): number {
    const value = this.starts.length
    this.starts.push(0)
    this.ends.push(0)
    this.set(value, text)
    return value
  }

  /** Replaces the value: its letters are written anew after all others. */
  set(value: number, text: string): void {
    const start = this.used
    if (start + text.length > this.letters.length) this.letters = grownBytes(this.letters, start + text.length, start)
    const letters = this.letters
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i)
      if (code >= WIDE_FROM) {
        this.wide.set(value, text)
        this.starts[value] = this.ends[value] = 0
        return
      }
      letters[start + i] = code
    }
    this.wide.delete(value)
    this.starts[value] = start
    this.ends[value] = this.used = start + text.length
  }

  /** A text of its own at each call. */
  get(value: number): string {
    if (this.wide.size > 0) {
      const text = this.wide.get(value)
      if (text !== undefined) return text
    }
    return oneByteText(this.letters.subarray(this.starts[value], this.ends[value]))
  }

  /** Hands back the letters' memory; nothing reads a value after. */
  release(): void {
    releaseBuffer(this.letters)
    this.starts.length = 0
    this.ends.length = 0
    this.wide.clear()
    this.used = 0
  }
}
