export interface Action {
  id: string
  /** Without one the action is always enabled. */
  enabled?: () => boolean
  run: () => unknown
}
