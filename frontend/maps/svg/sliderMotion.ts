// Whether the time slider's value is on the move: while it is, the map may draw its lines
// roughly, since each frame draws them anew. A change by hand (a drag, a key) moves until a
// short quiet time has passed without another, as keys give no end of their own; letting go
// of the pointer ends it at once. Playback on animation frames moves for its whole run.

export const quietMs = 250

export interface SliderMotion {
  /** The value was changed by hand. */
  moved(): void
  /** The pointer let go of the slider. */
  released(): void
  /** Playback on animation frames started or ended. */
  playing(on: boolean): void
  /** At rest at once, nothing left waiting. */
  stop(): void
}

export function sliderMotion(changed: (moving: boolean) => void): SliderMotion {
  let moving = false
  let byHand: ReturnType<typeof setTimeout> | undefined
  let playing = false
  const update = () => {
    const next = byHand !== undefined || playing
    if (next === moving) return
    moving = next
    changed(next)
  }
  const endHand = () => {
    clearTimeout(byHand)
    byHand = undefined
  }
  return {
    moved() {
      clearTimeout(byHand)
      byHand = setTimeout(() => {
        byHand = undefined
        update()
      }, quietMs)
      update()
    },
    released() {
      endHand()
      update()
    },
    playing(on) {
      playing = on
      update()
    },
    stop() {
      endHand()
      playing = false
      update()
    },
  }
}
