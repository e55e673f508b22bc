// The row lists of one mapping, each made at about its final length at once. A
// large file gives a table hundreds of thousands of rows, and a list that grows
// by copying touches several times its own memory, which is slow to come by.

import type { NodeStore } from '../gedcom'
import { FAMILY_EVENT_TAGS } from './families'
import { IMPORT_TABLES, type ImportRow, type ImportRows, type ImportTable } from './importModel'
import { PERSON_FACT_TAGS } from './individuals'

/**
 * About how many rows the large tables get, from how often their tags occur in
 * the file; a little too many costs a slot each until the lists are cut. Every
 * other table starts empty and grows.
 */
export function expectedRowCounts(store: NodeStore): Partial<Record<ImportTable, number>> {
  const perTag = new Int32Array(store.tagNames.length)
  for (let index = 0; index < store.count; index++) perTag[store.tags[index]]++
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

/** One table's rows and how many of its slots they fill. */
interface RowList {
  rows: ImportRow[]
  count: number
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

  constructor(expected: Partial<Record<ImportTable, number>> = {}) {
    this.lists = new Map(IMPORT_TABLES.map((table) => [table, { rows: new Array(expected[table] ?? 0), count: 0 }]))
  }

  add(table: ImportTable, row: ImportRow): void {
    const list = this.lists.get(table)!
    list.rows[list.count++] = row
  }

  count(table: ImportTable): number {
    return this.lists.get(table)!.count
  }

  /** The row at `index`, below `count(table)`. */
  at(table: ImportTable, index: number): ImportRow {
    return this.lists.get(table)!.rows[index]
  }

  /** Every list cut to the rows it holds. */
  finished(): ImportRows {
    const rows = {} as ImportRows
    for (const table of IMPORT_TABLES) {
      const list = this.lists.get(table)!
      list.rows.length = list.count
      rows[table] = list.rows
    }
    return rows
  }
}
