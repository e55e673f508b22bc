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
/**
 * Past its first block, the letters go into blocks of this many bytes, each new
 * one beside the others: a buffer grown by doubling copied tens of megabytes in one
 * step of a large file's parse.
 */
const BLOCK_BYTES = 1 << 20
/** A text's block, start and end. */
const SPAN = 3
const FIRST_TEXTS = 64

export class PackedTexts {
  private readonly blocks: Uint8Array[] = [new Uint8Array(FIRST_BYTES)]
  /** The letters used in the last block. */
  private used = 0
  /**
   * Per text the block its letters lie in and where they start and end there; a text
   * kept whole in `wide` lies nowhere. Numbers in a typed array: lists of a million
   * numbers grew by copies the collector watches, tens of milliseconds a step.
   */
  private spans = new Int32Array(SPAN * FIRST_TEXTS)
  private texts = 0
  private readonly wide = new Map<number, string>()

  /** Keeps `text`; answers its number, counted from 0. */
  add(text: string): number {
    const value = this.texts++
    if (this.texts * SPAN > this.spans.length) {
      const larger = new Int32Array(Math.max(SPAN * FIRST_TEXTS, this.spans.length * 2))
      larger.set(this.spans)
      this.spans = larger
    }
    this.set(value, text)
    return value
  }

  /** Replaces the text numbered `value`: its letters are written anew after all others. */
  set(value: number, text: string): void {
    const letters = this.roomFor(text.length)
    const start = this.used
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i)
      if (code >= WIDE_FROM) {
        this.wide.set(value, text)
        return
      }
      letters[start + i] = code
    }
    this.wide.delete(value)
    const at = value * SPAN
    this.spans[at] = this.blocks.length - 1
    this.spans[at + 1] = start
    this.spans[at + 2] = this.used = start + text.length
  }

  /** The last block, with room for `length` more letters. */
  private roomFor(length: number): Uint8Array {
    const last = this.blocks.length - 1
    const letters = this.blocks[last]
    if (this.used + length <= letters.length) return letters
    if (letters.length < BLOCK_BYTES) return (this.blocks[last] = grownBytes(letters, this.used + length, this.used))
    this.used = 0
    return this.blocks[this.blocks.push(new Uint8Array(Math.max(BLOCK_BYTES, length))) - 1]
  }

  /** A text of its own at each call. */
  get(value: number): string {
    if (this.wide.size > 0) {
      const text = this.wide.get(value)
      if (text !== undefined) return text
    }
    const at = value * SPAN
    return oneByteText(this.blocks[this.spans[at]].subarray(this.spans[at + 1], this.spans[at + 2]))
  }

  get count(): number {
    return this.texts
  }

  /** Whether the text numbered `value` is the part of `text` from `start` to `end`, read in place. */
  equals(value: number, text: string, start: number, end: number): boolean {
    if (this.wide.size > 0) {
      const whole = this.wide.get(value)
      if (whole !== undefined) return whole.length === end - start && text.startsWith(whole, start)
    }
    const at = value * SPAN
    const from = this.spans[at + 1]
    if (this.spans[at + 2] - from !== end - start) return false
    const letters = this.blocks[this.spans[at]]
    for (let i = 0; i < end - start; i++) if (letters[from + i] !== text.charCodeAt(start + i)) return false
    return true
  }

  /** Hands back the letters' memory; nothing reads a text after. */
  release(): void {
    for (const block of this.blocks) releaseBuffer(block)
    this.blocks.length = 0
    this.blocks.push(new Uint8Array(0))
    releaseBuffer(this.spans)
    this.spans = new Int32Array(0)
    this.texts = 0
    this.wide.clear()
    this.used = 0
  }
}
