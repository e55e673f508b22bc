// Many short texts held through a long run, one byte a letter in one buffer: a
// parsed file's xrefs and the values it joins from CONT and CONC lines. A file
// of a million persons has a million and a half xrefs and, with a note per
// person, a million joined values: as texts they were objects for the collector
// to mark at each full collection while the analysis held the parsed file.
import { grownBytes } from '@/shell/lib/grownBytes'
import { releaseBuffer } from '@/shell/lib/releaseBuffer'
import { oneByteText } from '@/tree/oneByteText'

/** Letters from here on take two bytes: a text holding one is kept whole. */
const WIDE_FROM = 0x100
const FIRST_BYTES = 1 << 12

export class PackedTexts {
  private letters = new Uint8Array(FIRST_BYTES)
  private used = 0
  /** Where each text's letters run in `letters`; a text kept whole in `wide` runs nowhere. */
  private readonly starts: number[] = []
  private readonly ends: number[] = []
  private readonly wide = new Map<number, string>()

  /** Keeps `text`; answers its number, counted from 0. */
  add(text: string): number {
    const value = this.starts.length
    this.starts.push(0)
    this.ends.push(0)
    this.set(value, text)
    return value
  }

  /** Replaces the text numbered `value`: its letters are written anew after all others. */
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

  get count(): number {
    return this.starts.length
  }

  /** Whether the text numbered `value` is the part of `text` from `start` to `end`, read in place. */
  equals(value: number, text: string, start: number, end: number): boolean {
    if (this.wide.size > 0) {
      const whole = this.wide.get(value)
      if (whole !== undefined) return whole.length === end - start && text.startsWith(whole, start)
    }
    const from = this.starts[value]
    if (this.ends[value] - from !== end - start) return false
    const letters = this.letters
    for (let i = 0; i < end - start; i++) if (letters[from + i] !== text.charCodeAt(start + i)) return false
    return true
  }

  /** Hands back the letters' memory; nothing reads a text after. */
  release(): void {
    releaseBuffer(this.letters)
    this.starts.length = 0
    this.ends.length = 0
    this.wide.clear()
    this.used = 0
  }
}
