// The rows of an analysed import packed column by column while they wait for the
// commit. As objects, a million-person file's ten million rows take well over a
// gigabyte of the page's heap: a slot per column, nulls included, and a text per
// id. Packed, a column that holds one value in a chunk is that value, a column of
// few values is a list of them with a small index per row, ids are 16 bytes, and
// other texts are one text with where each ends: the collector walks a chunk's few
// objects instead of a text per row (a full collection over 100,000 persons' packed
// rows took about half as long).

import type { Steps } from '@/shell/lib/pacer'
import { grownBytes } from '@/shell/lib/grownBytes'
import { releaseBuffer } from '@/shell/lib/releaseBuffer'
import type { SqlValue } from '@/tree/sql'
import { oneByteText } from '@/tree/oneByteText'
import { readUuids, UUID_BYTES, writeUuid } from '@/tree/uuidBytes'
import { IMPORT_TABLES, type ImportModel, type ImportRow, type ImportTable } from './importModel'

type Value = ImportRow[string] | undefined

/** Rows per chunk: as many as one batch of the commit, so that a chunk unpacked is a batch. */
export const PACKED_CHUNK_ROWS = 5000

function sameKeys(keys: readonly string[], other: readonly string[]): boolean {
  if (keys.length !== other.length) return false
  for (let at = 0; at < keys.length; at++) if (keys[at] !== other[at]) return false
  return true
}

const isInt32 = (value: Value): value is number => typeof value === 'number' && (value | 0) === value && !Object.is(value, -0)

/** One column of a chunk: a value per row, `undefined` for a row without the key or without a value. */
type Column =
  | { kind: 'same'; value: Value }
  | { kind: 'listed'; values: Column; distinct: number; index: Uint8Array | Uint16Array | Uint32Array }
  | { kind: 'uuid'; bytes: Uint8Array }
  | { kind: 'int'; ints: Int32Array }
  | { kind: 'text'; text: string; ends: Uint32Array; gaps: Uint8Array | null; wide: Map<number, string> | null }
  | { kind: 'plain'; values: Value[] }

/** A column's values as listed values and their index is worth it when they repeat this often. */
const LISTED_AT_MOST = 4

function indexArray(size: number, distinct: number): Uint8Array | Uint16Array | Uint32Array {
  if (distinct <= 0x100) return new Uint8Array(size)
  return distinct <= 0x10000 ? new Uint16Array(size) : new Uint32Array(size)
}

/** A map takes -0 for 0; a stored -0 stays -0. */
const MINUS_ZERO = Symbol('-0')

/**
 * A text of its own, equal to `text`. The engine marks a text once looked up in a map
 * by value, and every such text still alive at a full collection lengthens its final
 * pause (a tenth of a second per million of them): the values of a chunk are mostly
 * held on (ids and notes by the parsed file, listed values by the chunk), so they are
 * looked up by copies, and the values a chunk keeps are copies that were never keys.
 */
const ownCopy = (text: string) => (' ' + text).slice(1)
const distinctKey = (value: Value) => (typeof value === 'string' ? ownCopy(value) : Object.is(value, -0) ? MINUS_ZERO : value)
const keptValue = (value: Value) => (typeof value === 'string' ? ownCopy(value) : value)

/** Each row's place among the distinct values of the column being packed, kept from column to column. */
let distinctOfRow = new Uint32Array(PACKED_CHUNK_ROWS)

function packColumn(values: Value[]): Column {
  const distinct = new Map<Value | symbol, number>()
  const firstValues: Value[] = []
  let uuids = true
  let ints = true
  // Past the number of values worth listing, only how the values are made up still counts.
  const listable = Math.max(1, Math.floor(values.length / LISTED_AT_MOST))
  if (distinctOfRow.length < values.length) distinctOfRow = new Uint32Array(values.length)
  const places = distinctOfRow
  let previous: Value | symbol = MINUS_ZERO
  for (let row = 0; row < values.length; row++) {
    const value = values[row]
    // Rows in a row often repeat a value: it is counted once.
    if (distinct.size <= listable) {
      if (row > 0 && Object.is(value, previous)) places[row] = places[row - 1]
      else {
        previous = value
        const key = distinctKey(value)
        let place = distinct.get(key)
        if (place === undefined) {
          distinct.set(key, (place = distinct.size))
          firstValues.push(value)
        }
        places[row] = place
      }
    }
    if (uuids && typeof value !== 'string') uuids = false
    if (ints && !isInt32(value)) ints = false
  }
  if (distinct.size === 1) return { kind: 'same', value: keptValue(values[0]) }
  if (distinct.size <= listable) {
    const index = indexArray(values.length, distinct.size)
    index.set(places.subarray(0, values.length))
    // The values listed are packed as a column of their own: as texts, a list of ids was
    // an object or two per id for the collector to mark while the analysis holds them.
    return { kind: 'listed', values: packColumn(firstValues.map(keptValue)), distinct: distinct.size, index }
  }
  if (uuids) {
    const bytes = new Uint8Array(values.length * UUID_BYTES)
    let row = 0
    while (row < values.length && writeUuid(values[row] as string, bytes, row * UUID_BYTES)) row++
    if (row === values.length) return { kind: 'uuid', bytes }
  }
  if (ints) return { kind: 'int', ints: Int32Array.from(values as number[]) }
  return textColumn(values) ?? { kind: 'plain', values }
}

/** What a row of a text column holds in place of a text; `wide`: a text of its own, kept beside the joined one. */
const NO_TEXT = { none: 1, missing: 2, wide: 3 } as const

/** Letters from here on the engine keeps at two bytes each, and every letter of a text with one of them. */
const WIDE_FROM = 0x100

/** The letters of the texts being joined, kept from column to column. */
let joinLetters = new Uint8Array(1 << 16)

/**
 * Texts, with nulls and missing values among them, as one text; null when other values
 * are among them. The text is made one byte a letter from the texts' letters: joined
 * by the engine, texts cut from a file's text that holds a letter beyond Latin-1
 * anywhere make a text of two bytes a letter, even when they hold none themselves.
 * A text with such a letter is kept apart, as it is.
 */
function textColumn(values: Value[]): Column | null {
  const ends = new Uint32Array(values.length)
  let gaps: Uint8Array | null = null
  let wide: Map<number, string> | null = null
  let end = 0
  for (let row = 0; row < values.length; row++) {
    const value = values[row]
    if (typeof value === 'string') {
      if (end + value.length > joinLetters.length) joinLetters = grownBytes(joinLetters, end + value.length, end)
      const letters = joinLetters
      let at = end
      for (let i = 0; i < value.length && at >= 0; i++) {
        const code = value.charCodeAt(i)
        if (code >= WIDE_FROM) at = -1
        else letters[at++] = code
      }
      if (at >= 0) end = at
      else {
        ;(wide ??= new Map()).set(row, value)
        ;(gaps ??= new Uint8Array(values.length))[row] = NO_TEXT.wide
      }
    } else if (value === null || value === undefined) (gaps ??= new Uint8Array(values.length))[row] = value === null ? NO_TEXT.none : NO_TEXT.missing
    else return null
    ends[row] = end
  }
  return { kind: 'text', text: oneByteText(joinLetters, end), ends, gaps, wide }
}

function readText(column: Extract<Column, { kind: 'text' }>, row: number): Value {
  const gap = column.gaps?.[row] ?? 0
  if (gap !== 0) return gap === NO_TEXT.wide ? column.wide!.get(row) : gap === NO_TEXT.none ? null : undefined
  return column.text.slice(row === 0 ? 0 : column.ends[row - 1], column.ends[row])
}

function unpackColumn(column: Column, count: number): (row: number) => Value {
  switch (column.kind) {
    case 'same':
      return () => column.value
    case 'listed': {
      const read = unpackColumn(column.values, column.distinct)
      return (row) => read(column.index[row])
    }
    case 'uuid': {
      const texts = readUuids(column.bytes, count)
      return (row) => texts[row]
    }
    case 'int':
      return (row) => column.ints[row]
    case 'text':
      return (row) => readText(column, row)
    case 'plain':
      return (row) => column.values[row]
  }
}

function releaseColumn(column: Column): void {
  if (column.kind === 'listed') {
    releaseBuffer(column.index)
    releaseColumn(column.values)
  } else if (column.kind === 'uuid') releaseBuffer(column.bytes)
  else if (column.kind === 'int') releaseBuffer(column.ints)
  else if (column.kind === 'text') {
    releaseBuffer(column.ends)
    if (column.gaps) releaseBuffer(column.gaps)
  }
}

/**
 * Up to PACKED_CHUNK_ROWS rows of one table. Rows keep their keys in their own
 * order (the commit groups rows by their columns in order); a row's keys are one of
 * the chunk's shapes, and a key a row lacks is told from one whose value is missing.
 */
class PackedChunk {
  private readonly shapes: string[][] = []
  private readonly shapeOf: Uint8Array | Uint16Array
  private readonly columns = new Map<string, Column>()
  readonly count: number

  constructor(rows: readonly ImportRow[]) {
    this.count = rows.length
    const shapeIds = new Map<string, number>()
    const shapeOf: number[] = []
    const columnValues = new Map<string, Value[]>()
    /** Per shape, the value list of each of its keys, in the shape's order. */
    const shapeColumns: Value[][][] = []
    let shape = -1
    for (let row = 0; row < rows.length; row++) {
      const keys = Object.keys(rows[row])
      // Rows of a table mostly have the keys of the row before them.
      if (shape < 0 || !sameKeys(keys, this.shapes[shape])) {
        const joined = keys.join('\u0000')
        const known = shapeIds.get(joined)
        if (known === undefined) {
          shapeIds.set(joined, (shape = this.shapes.length))
          this.shapes.push(keys)
          shapeColumns.push(
            keys.map((key) => {
              let values = columnValues.get(key)
              if (!values) columnValues.set(key, (values = new Array<Value>(rows.length).fill(undefined)))
              return values
            }),
          )
        } else shape = known
      }
      shapeOf.push(shape)
      const values = Object.values(rows[row])
      const columns = shapeColumns[shape]
      for (let at = 0; at < values.length; at++) columns[at][row] = values[at]
    }
    this.shapeOf = this.shapes.length <= 0x100 ? Uint8Array.from(shapeOf) : Uint16Array.from(shapeOf)
    for (const [key, values] of columnValues) this.columns.set(key, packColumn(values))
  }

  /**
   * The rows as runs of rows in a row with the same columns, each row as its values in
   * the run's column order: the keys `keep` takes, without those that hold no value.
   * Made straight from the columns, without an object per row.
   */
  runs(keep: (key: string) => boolean): ValueRuns {
    const readers = new Map([...this.columns].map(([key, column]) => [key, unpackColumn(column, this.count)]))
    const shapeKeys = this.shapes.map((keys) => keys.filter(keep))
    const shapeReaders = shapeKeys.map((keys) => keys.map((key) => readers.get(key)!))
    const runs: ValueRuns = []
    let run: ValueRuns[number] | null = null
    for (let row = 0; row < this.count; row++) {
      const shape = this.shapeOf[row]
      const keys = shapeKeys[shape]
      const read = shapeReaders[shape]
      const values: SqlValue[] = []
      // A row lacking a value has columns of its own: the keys before its first gap, then those with values.
      let columns: string[] | null = null
      for (let at = 0; at < read.length; at++) {
        const value = read[at](row)
        if (value === undefined) columns ??= keys.slice(0, at)
        else {
          values.push(value as SqlValue)
          columns?.push(keys[at])
        }
      }
      const rowColumns = columns ?? keys
      if (run === null || (run.columns !== rowColumns && !sameKeys(run.columns, rowColumns))) runs.push((run = { columns: rowColumns, rows: [] }))
      run.rows.push(values)
    }
    return runs
  }

  /**
   * Frees the chunk's arrays; nothing reads the chunk after. Let go unread, a commit's
   * chunks came due together in the first full collection tens of seconds on, whose
   * pause freed them all.
   */
  release(): void {
    releaseBuffer(this.shapeOf)
    for (const column of this.columns.values()) releaseColumn(column)
    this.columns.clear()
  }

  rows(): ImportRow[] {
    const readers = new Map([...this.columns].map(([key, column]) => [key, unpackColumn(column, this.count)]))
    const shapeReaders = this.shapes.map((keys) => keys.map((key) => readers.get(key)!))
    const rows: ImportRow[] = new Array(this.count)
    for (let row = 0; row < this.count; row++) {
      const shape = this.shapeOf[row]
      const keys = this.shapes[shape]
      const read = shapeReaders[shape]
      const unpacked: Record<string, Value> = {}
      for (let at = 0; at < keys.length; at++) unpacked[keys[at]] = read[at](row)
      rows[row] = unpacked as ImportRow
    }
    return rows
  }
}

/** Rows in a row with the same columns, each as its values in column order. */
export type ValueRuns = { columns: readonly string[]; rows: SqlValue[][] }[]

/** One table's rows, packed a chunk at a time. */
export class PackedTable {
  private chunks: (PackedChunk | null)[] = []
  private total = 0

  /** Packs the rows as one chunk after those already packed. */
  append(rows: readonly ImportRow[]): void {
    if (rows.length === 0) return
    this.chunks.push(new PackedChunk(rows))
    this.total += rows.length
  }

  /** Packs the first `count` rows of the list after those already packed, in steps, letting each chunk of the list go once packed. */
  *packFrom(rows: ImportRow[], count = rows.length, chunkRows = PACKED_CHUNK_ROWS): Steps<void> {
    for (let from = 0; from < count; from += chunkRows) {
      const to = Math.min(count, from + chunkRows)
      this.append(rows.slice(from, to))
      rows.fill(undefined as unknown as ImportRow, from, to)
      yield
    }
  }

  get length(): number {
    return this.total
  }

  /** Copies of the rows a chunk at a time, in order, the table keeping its own. */
  *readChunks(): Generator<ImportRow[]> {
    for (const chunk of this.chunks) yield chunk!.rows()
  }

  /** The rows again a chunk at a time, in order; each chunk is let go once the next is asked for. */
  takeChunks(): Generator<ImportRow[]> {
    return this.taken((chunk) => chunk.rows())
  }

  /** As `takeChunks`, each chunk as its runs of rows with the same columns (see `PackedChunk.runs`). */
  takeRuns(keep: (key: string) => boolean): Generator<ValueRuns> {
    return this.taken((chunk) => chunk.runs(keep))
  }

  private *taken<T>(read: (chunk: PackedChunk) => T): Generator<T> {
    for (let at = 0; at < this.chunks.length; at++) {
      const chunk = this.chunks[at]!
      this.chunks[at] = null
      // The read answer is made whole from the chunk, so the chunk is done with here.
      const answer = read(chunk)
      chunk.release()
      yield answer
    }
    this.chunks = []
    this.total = 0
  }

  /** Every row again, in order; the table is left empty. */
  takeAll(): ImportRow[] {
    const rows: ImportRow[] = []
    for (const chunk of this.takeChunks()) for (const row of chunk) rows.push(row)
    return rows
  }
}

export type PackedRows = Record<ImportTable, PackedTable>

/** The rows of the model, listed and packed. */
export function modelRowCount(model: ImportModel): number {
  return IMPORT_TABLES.reduce((sum, table) => sum + model.rows[table].length + (model.packed?.[table].length ?? 0), 0)
}
