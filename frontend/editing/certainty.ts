// Certainty from 0 (unreliable) to 3 (certain) and the colour that marks it.

/** The values in the order a select offers them, surest first. */
export const certaintyChoices = [3, 2, 1, 0] as const

const colours = ['var(--unr)', 'var(--dbt)', 'var(--prob)', 'var(--ok)']

/** Any value outside 0 to 3 shows as certain. */
export function certaintyColour(value: number | null | undefined): string {
  return colours[value ?? 3] ?? colours[3]
}
