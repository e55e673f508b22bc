// A kind without a view of its own still tells the user what accepting would apply:
// the payload's plain values by name.

const shownValues = 6
const valueLength = 80

function shown(value: unknown): string | null {
  if (value === null || value === undefined || value === '') return null
  if (typeof value === 'string') return value.length > valueLength ? `${value.slice(0, valueLength)}…` : value
  if (typeof value === 'number' || typeof value === 'boolean') return String(value)
  return null
}

/** "name: value" for the first few plain values of an object payload; nested values are left out. */
export function payloadSummary(payload: unknown): string[] {
  if (typeof payload !== 'object' || payload === null || Array.isArray(payload)) return []
  const lines: string[] = []
  for (const [name, value] of Object.entries(payload)) {
    const text = shown(value)
    if (text !== null) lines.push(`${name}: ${text}`)
    if (lines.length === shownValues) break
  }
  return lines
}
