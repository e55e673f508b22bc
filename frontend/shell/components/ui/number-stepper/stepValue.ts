/** The number of decimals of a step as written: 0 for 1, 2 for 0.05. */
export function stepDecimals(step: number): number {
  const written = String(step)
  const point = written.indexOf('.')
  return point < 0 ? 0 : written.length - point - 1
}

/** A value within [min, max] at the step's decimals; null for anything that is no finite number. */
export function settleValue(value: number, min: number, max: number, step: number): number | null {
  if (!Number.isFinite(value)) return null
  const factor = 10 ** stepDecimals(step)
  return Math.round(Math.min(max, Math.max(min, value)) * factor) / factor
}
