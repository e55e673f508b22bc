// The ids drawn for the records of one kind (INDI, FAM or SOUR), found by the
// xref that pointers name. A record is also known by its number among the
// records of its kind, so a pass can keep something per record in a list
// instead of in a map by id: a large file has a hundred thousand of them.

import { grownBytes } from '@/shell/lib/grownBytes'
import { PackedTexts } from '../gedcom'
import { readUuid, UUID_BYTES, writeUuid } from '@/tree/uuidBytes'

/** Room for this many records before the table grows, unless told to expect more. */
const FEWEST_RECORDS = 32

/**
 * Mixes the characters of `text` from `start` to `end`. Pointers are looked up
 * where the file has them, without cutting each one out as a text first: a
 * large file holds several per person.
 */
function hashOf(text: string, start: number, end: number): number {
  let hash = 0x811c9dc5
  for (let i = start; i < end; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193)
  return hash ^ (hash >>> 15)
}

export class RecordIds {
  /** Open addressing by xref: 1 plus the number of the record pointers reach, 0 for a free slot. */
  private slots: Int32Array
  private reachable = 0
  /** By record number, kept as letters: a text per record would be held through the whole mapping. */
  private readonly xrefs = new PackedTexts()
  /**
   * The ids by record number as 16 bytes each: a million-person file holds one and a
   * half million of them through the whole mapping, as texts over 80 MB of the
   * page's heap. An id that is no UUID's text is kept whole in `otherIds`.
   */
  private idBytes: Uint8Array
  private readonly otherIds = new Map<number, string>()

  /** `expected` records of the kind, so a large file seldom grows the table. */
  constructor(expected = 0) {
    let size = FEWEST_RECORDS * 2
    while (size < expected * 2) size *= 2
    this.slots = new Int32Array(size)
    this.idBytes = new Uint8Array(Math.max(FEWEST_RECORDS, expected) * UUID_BYTES)
  }

  /** Adds the next record of the kind; false when an earlier record has its xref, which pointers then reach. */
  add(xref: string, id: string): boolean {
    const number = this.xrefs.count
    const at = number * UUID_BYTES
    if (at + UUID_BYTES > this.idBytes.length) this.idBytes = grownBytes(this.idBytes, at + UUID_BYTES, at)
    if (!writeUuid(id, this.idBytes, at)) this.otherIds.set(number, id)
    this.xrefs.add(xref)
    if (this.numberIn(xref, 0, xref.length) >= 0) return false
    // Kept at most half full, so a search soon meets a free slot.
    if (++this.reachable * 2 > this.slots.length) this.rehash(this.slots.length * 2)
    this.place(number)
    return true
  }

  /** The number of the record that pointers to `xref` reach, or -1. */
  numberOf(xref: string): number {
    return this.numberIn(xref, 0, xref.length)
  }

  /** `numberOf` the xref that lies in `text` from `start` to `end`. */
  numberIn(text: string, start: number, end: number): number {
    const mask = this.slots.length - 1
    for (let slot = hashOf(text, start, end) & mask; ; slot = (slot + 1) & mask) {
      const number = this.slots[slot] - 1
      if (number < 0) return -1
      if (this.xrefs.equals(number, text, start, end)) return number
    }
  }

  /** The id of the record that pointers to `xref` reach. */
  idOf(xref: string): string | undefined {
    const number = this.numberOf(xref)
    return number < 0 ? undefined : this.idAt(number)
  }

  /** A text of its own at each call. */
  idAt(number: number): string {
    if (this.otherIds.size > 0) {
      const other = this.otherIds.get(number)
      if (other !== undefined) return other
    }
    return readUuid(this.idBytes, number * UUID_BYTES)
  }

  /** Every record of the kind, those whose xref an earlier record has included. */
  get count(): number {
    return this.xrefs.count
  }

  private rehash(size: number): void {
    const old = this.slots
    this.slots = new Int32Array(size)
    for (let slot = 0; slot < old.length; slot++) if (old[slot] !== 0) this.place(old[slot] - 1)
  }

  private place(number: number): void {
    const xref = this.xrefs.get(number)
    const mask = this.slots.length - 1
    let slot = hashOf(xref, 0, xref.length) & mask
    while (this.slots[slot] !== 0) slot = (slot + 1) & mask
    this.slots[slot] = number + 1
  }
}
