// Refusals of the change engine that the interface shows in their own way.

/** The tree may not be written now; the message says why. */
export class WriteBlockedError extends Error {
  override readonly name = 'WriteBlockedError'
}

/** An import recorded as one bulk change cannot be taken back row by row. */
export class BulkUndoError extends Error {
  override readonly name = 'BulkUndoError'

  constructor(readonly label: string) {
    super(`"${label}" cannot be undone step by step; restore the safety copy made before it`)
  }
}

/** Others may already have the command from the hub, so it cannot be withdrawn. */
export class SharedUndoError extends Error {
  override readonly name = 'SharedUndoError'

  constructor(readonly label: string) {
    super(`"${label}" is in a shared branch and already sent; make a new change instead`)
  }
}

export type BranchErrorCode =
  | 'name'
  | 'not_main'
  | 'unsynced'
  | 'unknown'
  | 'not_open'
  | 'bulk'
  | 'is_main'
  | 'shared_import'
  | 'already_shared'
  | 'not_linked'
  | 'no_rights'

/** A branch action refused; the interface shows the text of its code. */
export class BranchError extends Error {
  override readonly name = 'BranchError'

  constructor(
    readonly code: BranchErrorCode,
    message: string,
  ) {
    super(message)
  }
}
