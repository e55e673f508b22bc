// How long the page waits for a turn while a long run goes on: a 1 ms timer ticks
// meanwhile, and the longest gap between two ticks is the longest block.
import { timed } from './benchRun'

/** Runs the work while a 1 ms timer ticks; gives the work's time and the longest gap between ticks. */
export async function withTicker(work: () => Promise<unknown>): Promise<{ ms: number; longestBlock: number }> {
  let last = performance.now()
  let longestBlock = 0
  const ticker = setInterval(() => {
    const now = performance.now()
    longestBlock = Math.max(longestBlock, now - last)
    last = now
  }, 1)
  const ms = await timed(1, work)
  clearInterval(ticker)
  return { ms, longestBlock }
}
