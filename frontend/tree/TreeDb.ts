// The page's handle on one open tree database of the back end. Reads go straight
// through; every batch is tracked so that saving can wait for it.
import { invoke } from '@/shell/platform/channel'
import type { BatchResult, Row, SqlValue, Statement } from './sql'

/** Counts a write as under way until it ends; gives the same write back. */
export interface WriteTracker {
  track<T>(write: Promise<T>): Promise<T>
}

export class TreeDb {
  /** Set once the handle is being closed: reads still under way may fail and nobody waits for them. */
  closing = false

  constructor(
    readonly treeId: string,
    private readonly tracker: WriteTracker,
  ) {}

  query<T extends Row = Row>(sql: string, params: SqlValue[] = []): Promise<T[]> {
    return invoke<T[]>('query', { tree: this.treeId, sql, params })
  }

  /** The rows as arrays of their column values, in column order: a large read arrives as one value, parsed once. */
  queryRows<T extends readonly SqlValue[]>(sql: string, params: SqlValue[] = []): Promise<T[]> {
    return invoke<T[]>('query_rows', { tree: this.treeId, sql, params })
  }

  /** Runs the statements as one transaction: all of them or none. */
  executeBatch(statements: readonly Statement[]): Promise<BatchResult[]> {
    const sent = statements.map(({ sql, params, rows }) => (rows ? { sql, rows } : { sql, params: params ?? [] }))
    return this.tracker.track(invoke<BatchResult[]>('execute_batch', { tree: this.treeId, statements: sent }))
  }

  /** Copies the open database to a new SQLite file while the tree stays open. */
  async backup(destPath: string): Promise<void> {
    await invoke('backup_tree', { tree: this.treeId, destPath })
  }
}
