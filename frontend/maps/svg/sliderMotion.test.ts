import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { quietMs, sliderMotion } from './sliderMotion'

function watched() {
  const changes: boolean[] = []
  const motion = sliderMotion((moving) => changes.push(moving))
  return { motion, changes }
}

describe('time slider motion', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('moves from a change by hand until the quiet time has passed since the last one', () => {
    const { motion, changes } = watched()
    motion.moved()
    expect(changes).toEqual([true])
    vi.advanceTimersByTime(quietMs - 1)
    expect(changes).toEqual([true])
    vi.advanceTimersByTime(1)
    expect(changes).toEqual([true, false])
  })

  it('counts the quiet time from the last of several changes, and tells each start and end once', () => {
    const { motion, changes } = watched()
    for (let i = 0; i < 5; i++) {
      motion.moved()
      vi.advanceTimersByTime(quietMs - 1)
    }
    expect(changes).toEqual([true])
    vi.advanceTimersByTime(1)
    expect(changes).toEqual([true, false])
    motion.moved()
    expect(changes).toEqual([true, false, true])
  })

  it('rests at once when the pointer lets go, and a later timer changes nothing', () => {
    const { motion, changes } = watched()
    motion.moved()
    vi.advanceTimersByTime(10)
    motion.released()
    expect(changes).toEqual([true, false])
    vi.advanceTimersByTime(quietMs)
    expect(changes).toEqual([true, false])
    motion.released()
    expect(changes).toEqual([true, false])
  })

  it('moves for the whole of playback, past any quiet time, and rests when it ends', () => {
    const { motion, changes } = watched()
    motion.playing(true)
    vi.advanceTimersByTime(quietMs * 10)
    motion.released()
    expect(changes).toEqual([true])
    motion.playing(false)
    expect(changes).toEqual([true, false])
  })

  it('stays on the move when a change by hand takes over from playback', () => {
    const { motion, changes } = watched()
    motion.playing(true)
    motion.moved()
    motion.playing(false)
    expect(changes).toEqual([true])
    vi.advanceTimersByTime(quietMs - 1)
    expect(changes).toEqual([true])
    vi.advanceTimersByTime(1)
    expect(changes).toEqual([true, false])
  })

  it('rests at once when stopped and leaves no timer behind', () => {
    const { motion, changes } = watched()
    motion.playing(true)
    motion.moved()
    motion.stop()
    expect(changes).toEqual([true, false])
    expect(vi.getTimerCount()).toBe(0)
  })
})
