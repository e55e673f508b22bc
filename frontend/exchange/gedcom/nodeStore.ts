// The nodes of a parsed file kept side by side in typed arrays, one slot per
// node, with a light handle as each node's face. A large file has millions of
// lines; an object, a child list and a value text per line is what the
// collector spent most of a read copying, and what held most of the memory.

import { detachedText } from './detachedText'
import { PackedTexts } from './packedTexts'
import { LineCounter } from './lineCounter'
import type { Steps } from '@/shell/lib/pacer'
import { releaseBuffer } from '@/shell/lib/releaseBuffer'
import { readUuid, UUID_BYTES, writeUuid } from '@/tree/uuidBytes'

/** No node: the parent of a record, the child of a leaf. */
export const NO_NODE = -1
const FEWEST_SLOTS = 64
const CR = 13
const LF = 10
/** Marks of the import mapping: the node was consumed or stored, and stored as an extension. */
const DONE = 1
const EXT = 2
/** Set by the parse on a node with an xref: most nodes have none, and are told so without a search. */
const HAS_XREF = 4
/** Set on a node whose value was joined from several lines, and so is kept whole in `joined`. */
const JOINED = 8
/** The largest level and tag index the narrow arrays hold; a larger one widens them. */
const NARROW_LEVEL = 0xff
const NARROW_TAG = 0xffff
/** A line count this large or larger is kept beside the narrow array. */
const MANY_LINES = 0xff
/** The owner slot of a node whose row id is not a UUID's text. */
const OTHER_OWNER_ID = -1
/** Row ids a block of owner ids holds (a megabyte). */
const OWNER_BLOCK_SHIFT = 16
const OWNER_IDS_PER_BLOCK = 1 << OWNER_BLOCK_SHIFT
const OWNER_SLOT_MASK = OWNER_IDS_PER_BLOCK - 1

/** Most nodes have no children; their handles share one frozen empty list. */
const NO_CHILDREN: GedcomNode[] = Object.freeze([]) as unknown as GedcomNode[]

/**
 * The engine's own copy of a text, as it keeps the names of properties: the
 * mapping compares each tag with literals and looks it up in tables millions of
 * times, and such copies compare by identity instead of character by character.
 */
function asPropertyKey(text: string): string {
  return Object.keys({ [text]: 0 })[0]
}

type NodeArray = Int32Array | Uint16Array | Uint8Array

function grown<T extends NodeArray>(array: T, size: number): T {
  const larger = new (array.constructor as new (size: number) => T)(size)
  larger.set(array)
  return larger
}

function widened(array: NodeArray): Int32Array {
  return array instanceof Int32Array ? array : Int32Array.from(array)
}

/**
 * The nodes of one document, in file order (every node before the nodes below
 * it). The arrays are as narrow as their contents allow: a large file has
 * millions of nodes, and the memory they take is much of the cost of a read.
 */
export class NodeStore {
  count = 0
  /** Narrow unless a converted tree lies deeper than a parsed file may. */
  levels: Uint8Array | Int32Array = new Uint8Array(FEWEST_SLOTS)
  /** Narrow unless a file has more tags than fit. */
  tags: Uint16Array | Int32Array = new Uint16Array(FEWEST_SLOTS)
  /** 1 plus the joined CONT and CONC lines; a count of MANY_LINES or more is kept in `manyLineCounts`. */
  private lineCounts = new Uint8Array(FEWEST_SLOTS)
  private readonly manyLineCounts = new Map<number, number>()
  marks = new Uint8Array(FEWEST_SLOTS)
  /**
   * Values as places in the source text, cut out when read: most are read once
   * or twice by the mapping, and a text per line held from the parse on costs
   * more than cutting it again. A value runs to its line end, found when read;
   * the line of a node is counted from its place when asked for. A value joined
   * from CONT and CONC lines is kept whole in `joined`, marked JOINED, its start
   * its number there and its place in the source in `joinedStarts`: a file
   * with a note per person joins one value per person, and a map of them by
   * node grows by copying far more than a list.
   */
  valueStarts = new Int32Array(FEWEST_SLOTS)
  private readonly joined = new PackedTexts()
  private readonly joinedStarts: number[] = []
  private lines: LineCounter | null = null
  /**
   * The value being joined and its pieces so far, made into one text when it is
   * first read or another value is joined: a text added to line by line is kept
   * as a chain of pieces, several times the size of the text.
   */
  private joining = NO_NODE
  private readonly pieces: string[] = []
  readonly tagNames: string[] = []
  /**
   * The nodes that have an xref, in file order, with their xrefs without at-signs:
   * nearly only records have one, so a slot per node would be mostly empty. Found by a
   * binary search, after the HAS_XREF mark says there is one to find. Each xref is
   * made a text when asked for, the at-signs added when asked for with them: a text
   * per record held through the analysis is more for the collector to walk at each
   * full collection.
   */
  private xrefNodes = new Int32Array(FEWEST_SLOTS)
  private readonly xrefIds = new PackedTexts()
  /** The node and place of the last xref found: a record's xref is asked for several times in a row. */
  private lastXrefNode = NO_NODE
  private lastXrefSlot = 0
  /**
   * The records' nodes, in file order: a handle per record held from the parse on
   * is millions of objects at a million persons, for the collector to walk at each
   * full collection until the analysis ends. Handles are made as records are visited.
   */
  private recordNodes = new Int32Array(FEWEST_SLOTS)
  private recordCount = 0
  /**
   * The rows the import mapping noted on nodes, by node, made at the first note,
   * when every node is in: the type as 1 plus its place in `ownerTypeNames`, a
   * handful of texts, 0 for none, and the row id. Slots for every node at once,
   * as a list grown a row at a time would be copied again and again.
   */
  private ownerTypes: Uint8Array | null = null
  /**
   * Where each noted node's row id lies: 1 plus its place in `ownerIdBlocks`, or
   * OTHER_OWNER_ID for an id kept whole in `otherOwnerIds`, 0 for none. A large file
   * notes millions of rows, and their ids as texts alone took hundreds of megabytes
   * of the page's heap until the analysis ended.
   */
  private ownerSlots: Int32Array | null = null
  /**
   * The ids in blocks of OWNER_IDS_PER_BLOCK: one array grown by doubling was copied
   * whole, over a hundred megabytes at a million persons in one step of the page.
   */
  private readonly ownerIdBlocks: Uint8Array[] = []
  private ownerIdCount = 0
  private readonly otherOwnerIds = new Map<number, string>()
  /** The node and id last read: a record's id is asked for several times in a row. */
  private lastOwnerNode = NO_NODE
  private lastOwnerId = ''
  private readonly ownerTypeNames: string[] = []
  private readonly tagIndexes = new Map<string, number>()

  /**
   * The texts the values lie in, each with the first node whose values it holds: a
   * large file is read a part at a time. The part last asked for is asked for next.
   */
  private sources: string[]
  private sourceFirstNodes = [0]
  private lastPart = 0
  /** The lines before each part, counted when a line is first asked for. */
  private linesBefore = [0]

  /** `source` holds the values; room for about `expected` nodes from the start, so a large file seldom grows the arrays. */
  constructor(source = '', expected = FEWEST_SLOTS) {
    this.sources = [source]
    if (expected > FEWEST_SLOTS) this.resize(expected)
  }

  /** The one text that holds every value (a store made from one text). */
  setSource(text: string): void {
    this.sources = [text]
    this.sourceFirstNodes = [0]
    this.linesBefore = [0]
  }

  /**
   * The values of the nodes added from now on lie in `text`, which begins at a line
   * start. A part may hold no node (only continuations) and still counts its lines.
   */
  addSource(text: string): void {
    const last = this.sources.length - 1
    if (this.sources[last] === '' && this.sourceFirstNodes[last] === this.count) this.sources[last] = text
    else {
      this.sources.push(text)
      this.sourceFirstNodes.push(this.count)
    }
  }

  /** The part that holds the node's value. */
  private partOf(index: number): number {
    const firsts = this.sourceFirstNodes
    const part = this.lastPart
    if (index >= firsts[part] && (part + 1 === firsts.length || index < firsts[part + 1])) return part
    let low = 0
    let high = firsts.length - 1
    while (low < high) {
      const middle = (low + high + 1) >>> 1
      if (firsts[middle] <= index) low = middle
      else high = middle - 1
    }
    return (this.lastPart = low)
  }

  /** The text the node's value lies in, at `valueStarts[index]` unless the value is joined. */
  sourceOf(index: number): string {
    return this.sources.length === 1 ? this.sources[0] : this.sources[this.partOf(index)]
  }

  tagIndex(tag: string): number {
    let index = this.tagIndexes.get(tag)
    if (index === undefined) {
      index = this.tagNames.length
      this.tagNames.push(asPropertyKey(tag))
      this.tagIndexes.set(tag, index)
    }
    return index
  }

  /**
   * A new childless node whose value runs from `valueStart` to the line end in the source,
   * below the last node added one level up (a record at level 0).
   */
  add(level: number, xref: string | null, tag: number, valueStart: number): number {
    const index = this.count
    if (level > 0 && (index === 0 || level > this.levels[index - 1] + 1)) throw new Error('GEDCOM nodes must be added in file order')
    this.count++
    if (index === this.valueStarts.length) this.resize(index * 2)
    if (level > NARROW_LEVEL) this.levels = widened(this.levels)
    if (tag > NARROW_TAG) this.tags = widened(this.tags)
    this.levels[index] = level
    this.tags[index] = tag
    this.lineCounts[index] = 1
    this.valueStarts[index] = valueStart
    if (xref !== null) this.addXref(index, xref)
    if (level === 0) {
      if (this.recordCount === this.recordNodes.length) this.recordNodes = grown(this.recordNodes, this.recordCount * 2)
      this.recordNodes[this.recordCount++] = index
    }
    return index
  }

  /** The records added so far, a handle made for each as it is asked for. */
  recordList(): RecordList {
    const nodes = this.recordNodes
    return { length: this.recordCount, at: (at) => (at < this.recordCount ? new GedcomNode(this, nodes[at]) : undefined) }
  }

  private addXref(index: number, xref: string): void {
    const slot = this.xrefIds.count
    if (slot === this.xrefNodes.length) this.xrefNodes = grown(this.xrefNodes, slot * 2)
    this.xrefNodes[slot] = index
    this.xrefIds.add(xref.trim().slice(1, -1))
    this.marks[index] |= HAS_XREF
  }

  /** The number of the node's xref in `xrefIds`, or -1. */
  private xrefSlot(index: number): number {
    if ((this.marks[index] & HAS_XREF) === 0) return -1
    if (index === this.lastXrefNode) return this.lastXrefSlot
    let low = 0
    let high = this.xrefIds.count - 1
    while (low < high) {
      const middle = (low + high) >>> 1
      if (this.xrefNodes[middle] < index) low = middle + 1
      else high = middle
    }
    this.lastXrefNode = index
    this.lastXrefSlot = low
    return low
  }

  /** With its at-signs (a line's xref is its id between two), or null. */
  xref(index: number): string | null {
    const slot = this.xrefSlot(index)
    return slot < 0 ? null : `@${this.xrefIds.get(slot)}@`
  }

  hasXref(index: number): boolean {
    return (this.marks[index] & HAS_XREF) !== 0
  }

  /** Upper-cased. */
  tagOf(index: number): string {
    return this.tagNames[this.tags[index]]
  }

  /** Without its at-signs, or null. */
  xrefId(index: number): string | null {
    const slot = this.xrefSlot(index)
    return slot < 0 ? null : this.xrefIds.get(slot)
  }

  /**
   * Neither the first child nor the next sibling needs a slot: in file order the
   * first child is the next node when that lies deeper, and the next sibling the
   * node after the subtree when that lies as deep. Records are not siblings.
   */
  firstChild(index: number): number {
    const next = index + 1
    return next < this.count && this.levels[next] > this.levels[index] ? next : NO_NODE
  }

  nextSibling(index: number): number {
    const level = this.levels[index]
    if (level === 0) return NO_NODE
    const next = this.subtreeEnd(index)
    return next < this.count && this.levels[next] === level ? next : NO_NODE
  }

  value(index: number): string {
    if (!this.isJoined(index)) return detachedText(this.sourceOf(index).slice(this.valueStarts[index], this.valueEnd(index)))
    if (index === this.joining) this.finishJoining()
    return this.joined.get(this.valueStarts[index])
  }

  /** Whether the value was joined from several lines, and so does not lie in the source as one piece. */
  isJoined(index: number): boolean {
    return (this.marks[index] & JOINED) !== 0
  }

  /** Where the value of a node that is not joined ends in the source: at the line end. */
  valueEnd(index: number): number {
    const source = this.sourceOf(index)
    let end = this.valueStarts[index]
    for (; end < source.length; end++) {
      const code = source.charCodeAt(end)
      if (code === LF || code === CR) break
    }
    return end
  }

  /** A CONT or CONC line joined into the node's value. */
  continueValue(index: number, text: string): void {
    if (index !== this.joining) {
      this.finishJoining()
      const value = this.value(index)
      // The whole value is kept once the last of its lines is in.
      if (!this.isJoined(index)) this.markJoined(index, this.joined.add(''))
      this.pieces.push(value)
      this.joining = index
    }
    this.pieces.push(text)
    this.setLineCount(index, this.lineCount(index) + 1)
  }

  /** Keeps the value of a node not yet joined whole, as joined; the source keeps the node's place, for its line. */
  setJoinedValue(index: number, value: string): void {
    this.markJoined(index, this.joined.add(value))
  }

  private markJoined(index: number, joined: number): void {
    this.joinedStarts.push(this.valueStarts[index])
    this.valueStarts[index] = joined
    this.marks[index] |= JOINED
  }

  /** 1-based physical line of the node (blank lines count), counted in the source when asked for. */
  lineOf(index: number): number {
    const part = this.sources.length === 1 ? 0 : this.partOf(index)
    const source = this.sources[part]
    if (this.lines?.text !== source) this.lines = new LineCounter(source)
    return this.linesBeforePart(part) + this.lines.lineAt(this.isJoined(index) ? this.joinedStarts[this.valueStarts[index]] : this.valueStarts[index])
  }

  /** Every part ends at a line end, so the lines before a part are the line ends in the parts before it. */
  private linesBeforePart(part: number): number {
    for (let counted = this.linesBefore.length; counted <= part; counted++) {
      const before = this.sources[counted - 1]
      this.linesBefore.push(this.linesBefore[counted - 1] + new LineCounter(before).lineAt(before.length) - 1)
    }
    return this.linesBefore[part]
  }

  private finishJoining(): void {
    if (this.joining === NO_NODE) return
    this.joined.set(this.valueStarts[this.joining], this.pieces.join(''))
    this.pieces.length = 0
    this.joining = NO_NODE
  }

  /** The lines the node takes in the file: 1 plus the CONT and CONC lines joined into its value. */
  lineCount(index: number): number {
    const count = this.lineCounts[index]
    return count === MANY_LINES ? this.manyLineCounts.get(index)! : count
  }

  setLineCount(index: number, count: number): void {
    if (count >= MANY_LINES) this.manyLineCounts.set(index, count)
    this.lineCounts[index] = Math.min(count, MANY_LINES)
  }

  node(index: number): GedcomNode {
    return new GedcomNode(this, index)
  }

  children(index: number): GedcomNode[] {
    let child = this.firstChild(index)
    if (child === NO_NODE) return NO_CHILDREN
    const list: GedcomNode[] = []
    for (; child !== NO_NODE; child = this.nextSibling(child)) list.push(new GedcomNode(this, child))
    return list
  }

  setMark(index: number, mark: number, on: boolean): void {
    if (on) this.marks[index] |= mark
    else this.marks[index] &= ~mark
  }

  /** Nodes are kept in file order, so a node's subtree is the run of deeper nodes that follows it. */
  subtreeEnd(index: number): number {
    const level = this.levels[index]
    let end = index + 1
    while (end < this.count && this.levels[end] > level) end++
    return end
  }

  markSubtree(index: number, mark: number): void {
    const end = this.subtreeEnd(index)
    for (let i = index; i < end; i++) this.marks[i] |= mark
  }

  isDone(index: number): boolean {
    return (this.marks[index] & DONE) !== 0
  }

  isExt(index: number): boolean {
    return (this.marks[index] & EXT) !== 0
  }

  setOwner(index: number, type: string, id: string): void {
    if (this.ownerTypes === null || this.ownerSlots === null) {
      this.ownerTypes = new Uint8Array(this.count)
      this.ownerSlots = new Int32Array(this.count)
    }
    let code = this.ownerTypeNames.indexOf(type) + 1
    if (code === 0) {
      if (this.ownerTypeNames.length === 0xff) throw new Error('More owner types than a byte holds')
      code = this.ownerTypeNames.push(type)
    }
    this.ownerTypes[index] = code
    if (index === this.lastOwnerNode) this.lastOwnerNode = NO_NODE
    let slot = this.ownerSlots[index]
    if (slot === 0 || slot === OTHER_OWNER_ID) slot = this.ownerIdCount + 1
    const block = (slot - 1) >>> OWNER_BLOCK_SHIFT
    if (block === this.ownerIdBlocks.length) this.ownerIdBlocks.push(new Uint8Array(OWNER_IDS_PER_BLOCK * UUID_BYTES))
    if (writeUuid(id, this.ownerIdBlocks[block], ((slot - 1) & OWNER_SLOT_MASK) * UUID_BYTES)) {
      if (slot > this.ownerIdCount) this.ownerIdCount++
      this.otherOwnerIds.delete(index)
    } else {
      slot = OTHER_OWNER_ID
      this.otherOwnerIds.set(index, id)
    }
    this.ownerSlots[index] = slot
  }

  ownerTypeOf(index: number): string | null {
    const code = this.ownerTypes === null ? 0 : this.ownerTypes[index]
    return code === 0 ? null : this.ownerTypeNames[code - 1]
  }

  ownerIdOf(index: number): string | null {
    const slot = this.ownerSlots === null ? 0 : this.ownerSlots[index]
    if (slot === 0) return null
    if (slot === OTHER_OWNER_ID) return this.otherOwnerIds.get(index)!
    if (index !== this.lastOwnerNode) {
      this.lastOwnerId = readUuid(this.ownerIdBlocks[(slot - 1) >>> OWNER_BLOCK_SHIFT], ((slot - 1) & OWNER_SLOT_MASK) * UUID_BYTES)
      this.lastOwnerNode = index
    }
    return this.lastOwnerId
  }

  /**
   * Hands back the memory of the node arrays, one array a step, and forgets the texts
   * the values lie in; the store holds no nodes after. For a store nothing reads any
   * more: at a million persons its arrays are hundreds of megabytes, which a full
   * collection that found them dead freed in its pause.
   */
  *releaseSteps(): Steps<void> {
    const arrays = [this.levels, this.tags, this.lineCounts, this.marks, this.valueStarts, this.xrefNodes, this.recordNodes, this.ownerTypes, this.ownerSlots, ...this.ownerIdBlocks]
    this.count = 0
    this.recordCount = 0
    this.ownerIdBlocks.length = 0
    this.ownerTypes = null
    this.ownerSlots = null
    this.lines = null
    this.setSource('')
    for (const array of arrays) {
      if (array === null) continue
      releaseBuffer(array)
      yield
    }
    this.joined.release()
    this.xrefIds.release()
  }

  private resize(size: number): void {
    this.levels = grown(this.levels, size)
    this.tags = grown(this.tags, size)
    this.lineCounts = grown(this.lineCounts, size)
    this.marks = grown(this.marks, size)
    this.valueStarts = grown(this.valueStarts, size)
  }
}

/** Records by their place in the file: a document's handles, or the store's without handles kept. */
export interface RecordList {
  readonly length: number
  at(index: number): GedcomNode | undefined
}

/**
 * One parsed line with what hangs under it: a face on its slot in the store.
 * Every field is read from the slot and every mark written to it; handles are
 * made as the nodes are visited and need not live long.
 */
export class GedcomNode {
  constructor(
    readonly store: NodeStore,
    readonly index: number,
  ) {}

  /** The level as written (0 for records). */
  get level(): number {
    return this.store.levels[this.index]
  }

  /** With its at-signs as written, such as @I12@. */
  get xref(): string | null {
    return this.store.xref(this.index)
  }

  /** Whether the node has an xref, without making its text. */
  get hasXref(): boolean {
    return this.store.hasXref(this.index)
  }

  /** The xref without its at-signs (@I12@ gives I12). */
  get xrefId(): string | null {
    return this.store.xrefId(this.index)
  }

  /** Upper-cased. */
  get tag(): string {
    return this.store.tagNames[this.store.tags[this.index]]
  }

  /** CONT lines joined with a line break, CONC lines without. */
  get value(): string {
    return this.store.value(this.index)
  }

  /** The nodes one level deeper, in file order. */
  get children(): GedcomNode[] {
    return this.store.children(this.index)
  }

  /** With `nextSibling`, a walk over the children that makes no list. */
  get firstChild(): GedcomNode | undefined {
    const child = this.store.firstChild(this.index)
    return child === NO_NODE ? undefined : new GedcomNode(this.store, child)
  }

  get nextSibling(): GedcomNode | undefined {
    const next = this.store.nextSibling(this.index)
    return next === NO_NODE ? undefined : new GedcomNode(this.store, next)
  }

  /** The first child with this tag. */
  child(tag: string): GedcomNode | undefined {
    const { store } = this
    for (let child = store.firstChild(this.index); child !== NO_NODE; child = store.nextSibling(child)) {
      if (store.tagNames[store.tags[child]] === tag) return new GedcomNode(store, child)
    }
    return undefined
  }

  /** 1-based physical line of the node itself (blank lines count). */
  get line(): number {
    return this.store.lineOf(this.index)
  }

  /** 1 plus the CONT and CONC lines joined into the value. */
  get lines(): number {
    return this.store.lineCount(this.index)
  }

  /** Set by the import mapping: the node was consumed or stored. */
  get done(): boolean {
    return (this.store.marks[this.index] & DONE) !== 0
  }

  set done(on: boolean) {
    this.store.setMark(this.index, DONE, on)
  }

  /** Set by the import mapping: the node was stored as an extension. */
  get ext(): boolean {
    return (this.store.marks[this.index] & EXT) !== 0
  }

  set ext(on: boolean) {
    this.store.setMark(this.index, EXT, on)
  }

  /** Marks the node and everything below it as consumed, and as stored when `stored`. */
  markSubtree(stored: boolean): void {
    this.store.markSubtree(this.index, stored ? DONE | EXT : DONE)
  }

  /**
   * Set by the import mapping on a node that became a row: the row's target type
   * and id, where lines left below the node are kept.
   */
  get ownerType(): string | null {
    return this.store.ownerTypeOf(this.index)
  }

  get ownerId(): string | null {
    return this.store.ownerIdOf(this.index)
  }

  setOwner(type: string, id: string): void {
    this.store.setOwner(this.index, type, id)
  }
}
