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

/** Rows are added at the end of a table; its list is longer than its rows until `finished`. */
export class RowTables {
  private readonly rows: ImportRows
  private readonly counts: Record<ImportTable, number>

  constructor(expected: Partial<Record<ImportTable, number>> = {}) {
    this.rows = Object.fromEntries(IMPORT_TABLES.map((table) => [table, new Array(expected[table] ?? 0)])) as unknown as ImportRows
    this.counts = Object.fromEntries(IMPORT_TABLES.map((table) => [table, 0])) as Record<ImportTable, number>
  }

  add(table: ImportTable, row: ImportRow): void {
    const count = this.counts[table]
    this.rows[table][count] = row
    this.counts[table] = count + 1
  }

  count(table: ImportTable): number {
    return this.counts[table]
  }

  /** The row at `index`, below `count(table)`. */
  at(table: ImportTable, index: number): ImportRow {
    return this.rows[table][index]
  }

  /** Every list cut to the rows it holds. */
  finished(): ImportRows {
    for (const table of IMPORT_TABLES) this.rows[table].length = this.counts[table]
    return this.rows
  }
}
