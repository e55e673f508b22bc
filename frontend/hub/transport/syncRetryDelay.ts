// The pause before the next sync cycle: half a minute after a good one, and after
// failures in a row a delay that doubles from 5 s up to 5 minutes.

const afterGoodCycle = 30_000
const firstRetry = 5_000
const longestRetry = 300_000

export function syncRetryDelay(failures: number): number {
  if (failures <= 0) return afterGoodCycle
  return Math.min(longestRetry, firstRetry * 2 ** (failures - 1))
}
