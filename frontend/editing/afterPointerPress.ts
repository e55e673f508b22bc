// Layout that follows the focus waits while a pointer is pressed: a row that opens or closes
// between press and release would move the pressed button away and the click would be lost.

let pressed = false
let waiting: (() => void)[] = []
let listening = false

function release(): void {
  pressed = false
  const changes = waiting
  waiting = []
  // After the click this release makes.
  setTimeout(() => changes.forEach((change) => change()), 0)
}

function listen(): void {
  if (listening) return
  listening = true
  window.addEventListener('pointerdown', () => (pressed = true), true)
  window.addEventListener('pointerup', release, true)
  window.addEventListener('pointercancel', release, true)
}

/** Runs the change now, or once the pointer pressed at the moment is released. */
export function afterPointerPress(change: () => void): void {
  listen()
  if (pressed) waiting.push(change)
  else change()
}
