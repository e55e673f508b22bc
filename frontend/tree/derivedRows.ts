// What other rooms keep derived from the tree's rows (the full-text index, the person
// list's keys), brought up to date inside the batch that changes the rows. The rooms that
// own these tables register how; the engine and the views of an earlier moment ask here.
import { orderedRegistry } from '@/shell/contributions/orderedRegistry'
import type { Row, Statement } from './sql'

/** A row a batch writes, in full: after an insert or update, before a delete. */
export interface TouchedRow {
  table: string
  row: Row
}

export interface DerivedRows {
  /** Refreshes what the rows can have changed; reads nothing itself. */
  update(rows: readonly TouchedRow[]): Statement[]
  /** Makes it anew from the whole tree. */
  rebuild(): Statement[]
  /** A view of an earlier moment reads it too, so it follows the rows taken back there. */
  readInViews: boolean
}

/** The statements of the derived rows follow each other in this order. */
export const derivedRowsOrder = ['search.index', 'persons.listKeys'] as const

export const derivedRows = orderedRegistry<DerivedRows>('derived rows', derivedRowsOrder)

function registered(): DerivedRows[] {
  return derivedRows.inOrder().map(([, entry]) => entry)
}

export function derivedUpdateStatements(rows: readonly TouchedRow[]): Statement[] {
  return registered().flatMap((entry) => entry.update(rows))
}

export function derivedRebuildStatements(): Statement[] {
  return registered().flatMap((entry) => entry.rebuild())
}

/** What a view of an earlier moment refreshes after taking back rows. */
export function viewUpdateStatements(rows: readonly TouchedRow[]): Statement[] {
  return registered().filter((entry) => entry.readInViews).flatMap((entry) => entry.update(rows))
}
