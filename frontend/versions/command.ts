// The contract every change of tree data follows: a command does its work through
// a `CommandTx`, which collects the writes as `CommandOp`s for the bus to commit.
import type { Row } from '@/tree/sql'
import type { CommandTx } from './CommandTx'

export type OpKind = 'insert' | 'update' | 'delete'

/** One collected write with its images; `full` is the row as the write leaves it (as it was, for a delete). */
export interface CommandOp {
  table: string
  rowId: string
  op: OpKind
  before: Row | null
  after: Row | null
  full: Row
}

export interface LabelContext {
  /** The command's timestamp. */
  now: string
}

export interface Command<Args = unknown, Result = unknown> {
  /** A dotted name of record and verb, stored with every change row. */
  type: string
  /** The Dutch text of the change log, from what the command ran with and gave. */
  label(args: Args, context: LabelContext, result: Result): string
  run(args: Args, tx: CommandTx): Result | Promise<Result>
}

/** What `peekUndo`, `peekRedo`, `undo` and `redo` tell about a command. */
export interface CommandSummary {
  commandId: string
  type: string
  label: string
  ts: string
}

/** The payload of `command.executed`, `command.undone` and `command.redone`. */
export interface CommandEvent {
  commandId: string
  type: string
  label: string
}
