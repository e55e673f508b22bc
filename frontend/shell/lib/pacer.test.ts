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
