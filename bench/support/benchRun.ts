// How the benchmarks run and report: one measured pass with no warm-up unless asked,
// then their `name: value unit` lines printed once, after the measured pass.
import type { BenchOptions } from 'vitest'

/**
 * Options for a bench that runs once and then prints `lines` (or what `lines()` gives at
 * that moment); `options` replaces any of the defaults, such as `warmupIterations`.
 */
export function runOnce(lines: string[] | (() => string[]), options: BenchOptions = {}): BenchOptions {
  return {
    iterations: 1,
    warmupIterations: 0,
    time: 0,
    warmupTime: 0,
    ...options,
    teardown: (_task, mode) => {
      if (mode === 'run') for (const line of typeof lines === 'function' ? lines() : lines) console.log(line)
    },
  }
}

export const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]

/** Median time in ms of `runs` calls (the time of the call itself when `runs` is 1). */
export async function timed(runs: number, call: () => Promise<unknown>): Promise<number> {
  const times: number[] = []
  for (let run = 0; run < runs; run++) {
    const started = performance.now()
    await call()
    times.push(performance.now() - started)
  }
  return median(times)
}

/**
 * The tree sizes of a bench: the list in BENCH_PERSONS ("10000,100000"), else 10,000 and
 * 100,000 persons, and 1,000,000 with BENCH_MILLION=1 (minutes to build).
 */
export function benchSizes(): number[] {
  if (process.env.BENCH_PERSONS) return process.env.BENCH_PERSONS.split(',').map(Number)
  return [10_000, 100_000, ...(process.env.BENCH_MILLION ? [1_000_000] : [])]
}
