// What the rooms start with the frame: stores that must work from the moment a tree opens,
// whatever panels are shown. They start in the order the rooms were composed.
const starts: Array<() => void> = []

export function addFrameStart(start: () => void): void {
  starts.push(start)
}

/** Runs every start; called while the frame's root component is set up. */
export function startWithFrame(): void {
  for (const start of starts) start()
}
