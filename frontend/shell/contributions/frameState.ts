// What the frame asks of the open tree without knowing the feature that holds it: the
// tree room answers these; until it does, no tree counts as open.

export interface FrameState {
  /** Whether a tree is open: the actions that work on a tree are enabled only then. */
  treeOpen(): boolean
}

const answers: FrameState = { treeOpen: () => false }
let answeredBy: string | null = null

export function provideFrameState(state: FrameState, from: string): void {
  if (answeredBy !== null) throw new Error(`${from} answers the frame's state, which ${answeredBy} already does`)
  Object.assign(answers, state)
  answeredBy = from
}

export const frameState: Readonly<FrameState> = answers
