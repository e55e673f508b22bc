// How far the time slider moves while it plays.

export const reducedMotionStepMs = 700
const secondsForAllYears = 15

/**
 * The next value: with reduced motion the next multiple of ten, else the share of the span
 * that the elapsed time is of 15 seconds.
 */
export function nextPlayValue(value: number, elapsedMs: number, span: { first: number; last: number }, reducedMotion: boolean): number {
  if (reducedMotion) return Math.floor(value / 10) * 10 + 10
  return value + (Math.max(1, span.last - span.first) * elapsedMs) / (secondsForAllYears * 1000)
}
