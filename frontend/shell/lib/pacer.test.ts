import { describe, expect, it, vi } from 'vitest'
import { Pacer, type Steps } from './pacer'

/** Steps that each keep the thread busy for `ms`. */
function* busySteps(count: number, ms: number): Steps<number> {
  for (let i = 0; i < count; i++) {
    const start = performance.now()
    while (performance.now() - start < ms);
    yield
  }
  return count
}

describe('a paced run', () => {
  it('gives a repeating timer its turns all along', async () => {
    let ticks = 0
    const timer = setInterval(() => ticks++, 1)
    try {
      // 300 ms of work in turns of a few ms: a timer starved until the end would tick once or twice.
      expect(await new Pacer(2).run(busySteps(300, 1))).toBe(300)
    } finally {
      clearInterval(timer)
    }
    expect(ticks).toBeGreaterThan(20)
  })
})

describe('runs sharing a pacer', () => {
  it('share its slices, so the page waits no longer than one slice for a turn', async () => {
    // A clock that moves only with the work: one step of a run takes 1 ms.
    let clock = 0
    const now = vi.spyOn(performance, 'now').mockImplementation(() => clock)
    // The page's own task, queued like the pacer's turns, notes the work done since its last turn.
    let longest = 0
    let seen = 0
    let ticking = true
    const tick = () => {
      longest = Math.max(longest, clock - seen)
      seen = clock
      if (ticking) setImmediate(tick)
    }
    setImmediate(tick)
    try {
      const pacer = new Pacer(10)
      const run = async () => {
        for (let i = 0; i < 60; i++) {
          clock++
          await pacer.turn()
        }
      }
      // Four runs each taking a slice of their own held the page for four slices at a time.
      await Promise.all([run(), run(), run(), run()])
    } finally {
      ticking = false
      now.mockRestore()
    }
    expect(longest).toBeGreaterThanOrEqual(10)
    expect(longest).toBeLessThanOrEqual(13)
  })
})

describe('a turn before a step', () => {
  it.each([
    // Slice 50 ms, 30 ms of it used: a step that fits runs on, one that would reach the slice's end waits for a turn.
    [30, 19, false],
    [30, 20, true],
    [0, 49, false],
    [0, 50, true],
  ])('after %i ms of the slice, before a step of %i ms: a turn %s', async (used, next, turns) => {
    let clock = 1000
    const now = vi.spyOn(performance, 'now').mockImplementation(() => clock)
    try {
      const pacer = new Pacer(50)
      clock += used
      let turned = false
      const other = new Promise<void>((resolve) => setImmediate(() => resolve()))
      void other.then(() => (turned = true))
      await pacer.turnBefore(next)
      // A turn lets the task queued before it run first; no turn returns before it.
      expect(turned).toBe(turns)
      await other
    } finally {
      now.mockRestore()
    }
  })
})
