// The page's handle on one open tree database of the back end. Reads go straight
// through; every batch is tracked so that saving can wait for it.
import { invoke } from '@/shell/platform/channel'
import type { BatchResult, Row, SqlValue, Statement } from './sql'

/** Counts a write as under way until it ends; gives the same write back. */
export interface WriteTracker {
  track<T>(write: Promise<T>): Promise<T>
}

function wireStatements(statements: readonly Statement[]) {
  return statements.map(({ sql, params, rows }) => (rows ? { sql, rows } : { sql, params: params ?? [] }))
}

/** Numbered batches of one tree, sent without waiting for the ones before them. */
export class WriteStream {
  private sent = 0

  constructor(
    readonly id: string,
    private readonly tracker: WriteTracker,
  ) {}

  /** Sends the next batch; it runs after every batch sent before it. */
  send(statements: readonly Statement[]): Promise<BatchResult[]> {
    const seq = this.sent++
    return this.tracker.track(invoke<BatchResult[]>('write_stream_batch', { stream: this.id, seq, statements: wireStatements(statements) }))
  }

  /** Ends the stream; answers how many batches ran, and fails when a filled tree did not reach the disk. */
  close(): Promise<number> {
    return invoke<number>('close_write_stream', { stream: this.id })
  }
}

export class TreeDb {
  /** Set once the handle is being closed: reads still under way may fail and nobody waits for them. */
  closing = false
  private writesSent = 0
  private writesRunning = 0
  // Every write of this handle passes here, so that a read can tell whether the page wrote since another.
  private readonly counted: WriteTracker = {
    track: (write) => {
      this.writesSent++
      this.writesRunning++
      return this.tracker.track(write.finally(() => this.writesRunning--))
    },
  }

  constructor(
    readonly treeId: string,
    private readonly tracker: WriteTracker,
  ) {}

  /**
   * How many writes this handle has sent, or null while one is under way: two equal marks
   * tell that the page wrote nothing between them (other programs' writes it cannot tell).
   */
  writeMark(): number | null {
    return this.writesRunning === 0 ? this.writesSent : null
  }

  query<T extends Row = Row>(sql: string, params: SqlValue[] = []): Promise<T[]> {
    return invoke<T[]>('query', { tree: this.treeId, sql, params })
  }

  /**
   * The rows as arrays of their column values, in column order: a large read arrives as
   * one value, parsed once. With `trimNulls` a row ends at its last value that is not
   * null, and the values left out read as undefined: a large read of sparse columns,
   * listed last, is much shorter.
   */
  queryRows<T extends readonly SqlValue[]>(sql: string, params: SqlValue[] = [], options: { trimNulls?: boolean } = {}): Promise<T[]> {
    return invoke<T[]>('query_rows', { tree: this.treeId, sql, params, ...(options.trimNulls ? { trimNulls: true } : {}) })
  }

  /** Runs the statements as one transaction: all of them or none. */
  executeBatch(statements: readonly Statement[]): Promise<BatchResult[]> {
    return this.counted.track(invoke<BatchResult[]>('execute_batch', { tree: this.treeId, statements: wireStatements(statements) }))
  }

  /**
   * Opens a stream for many batches that may be under way at once: the back end
   * runs them in the order they were sent, each as one transaction, and none after
   * one that failed. Close it when done.
   *
   * `bulkFill`, for a tree the back end has just created: until the stream closes,
   * every write to the tree skips waiting for the disk, which is made up for when
   * it closes. A tree that cannot be filled so is written the usual way.
   */
  async openWriteStream(options: { bulkFill?: boolean } = {}): Promise<WriteStream> {
    const stream = await invoke<string>('open_write_stream', { tree: this.treeId, bulkFill: options.bulkFill ?? false })
    return new WriteStream(stream, this.counted)
  }

  /** Copies the open database to a new SQLite file while the tree stays open. */
  async backup(destPath: string): Promise<void> {
    await invoke('backup_tree', { tree: this.treeId, destPath })
  }
}
