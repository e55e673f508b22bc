// Cutting a list into consecutive runs of bounded size, for anything sent or
// written in parts.

/**
 * Runs of at most `limit` in total size and at most `maxCount` items each, in order.
 * An item is never cut: one larger than the limit forms a run of its own.
 */
export function sizedRuns<T>(items: Iterable<T>, sizeOf: (item: T) => number, limit: number, maxCount = Infinity): T[][] {
  const runs: T[][] = []
  let run: T[] = []
  let total = 0
  for (const item of items) {
    const size = sizeOf(item)
    if (run.length === maxCount || (run.length > 0 && total + size > limit)) {
      runs.push(run)
      run = []
      total = 0
    }
    run.push(item)
    total += size
  }
  if (run.length > 0) runs.push(run)
  return runs
}
