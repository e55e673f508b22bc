// A file that the manager refuses to open; the code picks the shown text (`errors.tree.<code>`).

export type TreeFileErrorCode = 'not_a_tree' | 'too_new'

export class TreeFileError extends Error {
  constructor(
    readonly code: TreeFileErrorCode,
    message: string,
  ) {
    super(message)
    this.name = 'TreeFileError'
  }

  static notATree(path: string): TreeFileError {
    return new TreeFileError('not_a_tree', `${path} is not a Verdalin tree`)
  }

  static tooNew(path: string): TreeFileError {
    return new TreeFileError('too_new', `${path} was made with a newer version of Verdalin`)
  }
}
