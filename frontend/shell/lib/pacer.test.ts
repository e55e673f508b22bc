import { describe, expect, it } from 'vitest'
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
