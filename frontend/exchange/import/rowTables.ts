// The row lists of one mapping, each made at about its final length at once. A
// large file gives a table hundreds of thousands of rows, and a list that grows
// by copying touches several times its own memory, which is slow to come by.

import type { Steps } from '@/shell/lib/pacer'
import type { NodeStore } from '../gedcom'
import { FAMILY_EVENT_TAGS } from './families'
import { IMPORT_TABLES, type ImportRow, type ImportRows, type ImportTable } from './importModel'
import { PERSON_FACT_TAGS } from './individuals'
import { PACKED_CHUNK_ROWS, PackedTable, type PackedRows } from './packedRows'

const NODES_PER_STEP_MASK = (1 << 20) - 1

/**
 * About how many rows the large tables get, from how often their tags occur in
 * the file; a little too many costs a slot each until the lists are cut. Every
 * other table starts empty and grows.
 */
export function* expectedRowCounts(store: NodeStore): Steps<Partial<Record<ImportTable, number>>> {
  const perTag = new Int32Array(store.tagNames.length)
  for (let index = 0; index < store.count; index++) {
    // A million persons' file has twenty million nodes.
    if ((index & NODES_PER_STEP_MASK) === NODES_PER_STEP_MASK) yield
    perTag[store.tags[index]]++
  }
  const count = (tag: string) => {
    const index = store.tagNames.indexOf(tag)
    return index < 0 ? 0 : perTag[index]
  }
  let facts = 0
  for (const tag of new Set([...PERSON_FACT_TAGS, ...FAMILY_EVENT_TAGS])) facts += count(tag)
  return {
    persons: count('INDI'),
    names: count('NAME'),
    relationships: count('FAM'),
    parent_child: 2 * count('CHIL'),
    facts,
    citations: count('SOUR'),
    notes: count('NOTE') + count('SNOTE'),
  }
}

/**
 * The tables whose rows nothing changes once they are a chunk behind the last one
 * added, so that they can be packed as the mapping goes. The mapping changes
 * links to religions and places after making them.
 */
const PACKED_AS_MADE: ReadonlySet<ImportTable> = new Set([
  'persons', 'names', 'relationships', 'facts', 'fact_participants', 'citations', 'notes', 'parent_child', 'media_links', 'todos', 'links', 'extensions',
])

/**
 * One table's rows and how many of its slots they fill. A table packed as it is made
 * lists only its latest rows, from `packed.length` on.
 */
interface RowList {
  rows: ImportRow[]
  count: number
  packed: PackedTable | null
  /** Listed among the tables with a chunk to pack. */
  due: boolean
}

/**
 * Rows are added at the end of a table; its list is longer than its rows until `finished`.
 * Each table's list and count are kept together in a map by the table's name, so an
 * add looks its table up once and in a map: the mapping adds a million rows through
 * one call site, where an object's property named by a different table each time
 * is found the slow way.
 */
export class RowTables {
  private readonly lists: Map<ImportTable, RowList>
  /** Tables with an older chunk to pack, packed between the mapping's steps (`packedBetween`). */
  private readonly due: RowList[] = []

  /** `packAsMade`: the large tables are packed as they grow, and the rows come out `packedSteps`. */
  constructor(expected: Partial<Record<ImportTable, number>> = {}, packAsMade = false) {
    this.lists = new Map(
      IMPORT_TABLES.map((table) => {
        const packed = packAsMade && PACKED_AS_MADE.has(table)
        const slots = packed ? 2 * PACKED_CHUNK_ROWS : (expected[table] ?? 0)
        return [table, { rows: new Array(slots), count: 0, packed: packed ? new PackedTable() : null, due: false }]
      }),
    )
  }

  add(table: ImportTable, row: ImportRow): void {
    const list = this.lists.get(table)!
    list.rows[list.count++] = row
    // Two chunks listed: the older one is due to be packed, the latest stays open to change.
    if (list.packed !== null && list.count >= 2 * PACKED_CHUNK_ROWS && !list.due) {
      list.due = true
      this.due.push(list)
    }
  }

  /**
   * Packs one due chunk; false when none is due. Tables of one row per person
   * fill their chunks together: packed where they fill, their chunks made one step
   * that blocked the page for a fifth of a second at a million persons.
   */
  private packOneDue(): boolean {
    const list = this.due[0]
    if (list === undefined) return false
    list.packed!.append(list.rows.slice(0, PACKED_CHUNK_ROWS))
    const listed = list.count
    list.rows.copyWithin(0, PACKED_CHUNK_ROWS, listed)
    list.count = listed - PACKED_CHUNK_ROWS
    list.rows.fill(undefined as unknown as ImportRow, list.count, listed)
    if (list.count < 2 * PACKED_CHUNK_ROWS) {
      list.due = false
      this.due.shift()
    }
    return true
  }

  /** The steps with the chunks due packed between them, one chunk a step. */
  *packedBetween<T>(steps: Steps<T>): Steps<T> {
    for (;;) {
      const next = steps.next()
      if (next.done) return next.value
      yield
      while (this.packOneDue()) yield
    }
  }

  count(table: ImportTable): number {
    const list = this.lists.get(table)!
    return (list.packed?.length ?? 0) + list.count
  }

  /** The row at `index`, below `count(table)`, of a table not packed as it is made. */
  at(table: ImportTable, index: number): ImportRow {
    const list = this.lists.get(table)!
    if (list.packed !== null) throw new Error(`the rows of ${table} are packed as they are made`)
    return list.rows[index]
  }

  /** Every row of a table in order: copies of those already packed. */
  *each(table: ImportTable): Generator<ImportRow> {
    const list = this.lists.get(table)!
    for (const chunk of list.packed?.readChunks() ?? []) yield* chunk
    for (let index = 0; index < list.count; index++) yield list.rows[index]
  }

  /** Every list cut to the rows it holds; only for tables not packed as they are made. */
  finished(): ImportRows {
    const rows = {} as ImportRows
    for (const table of IMPORT_TABLES) {
      const list = this.lists.get(table)!
      if (list.packed !== null) throw new Error(`the rows of ${table} are packed as they are made`)
      list.rows.length = list.count
      rows[table] = list.rows
    }
    return rows
  }

  /** Every table packed, in steps: the rows still listed are packed after the others and let go. */
  *packedSteps(): Steps<PackedRows> {
    while (this.packOneDue()) yield
    const packed = {} as PackedRows
    for (const table of IMPORT_TABLES) {
      const list = this.lists.get(table)!
      const rows = list.packed ?? new PackedTable()
      yield* rows.packFrom(list.rows, list.count)
      list.rows = []
      list.count = 0
      packed[table] = rows
    }
    return packed
  }
}
