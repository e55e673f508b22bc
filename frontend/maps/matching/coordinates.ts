// Checks and reads coordinates that a user types or pastes.

export function isValidCoordinate(latitude: unknown, longitude: unknown): boolean {
  return (
    typeof latitude === 'number' &&
    typeof longitude === 'number' &&
    Number.isFinite(latitude) &&
    Number.isFinite(longitude) &&
    Math.abs(latitude) <= 90 &&
    Math.abs(longitude) <= 180
  )
}

const number = String.raw`-?\d+(?:[.,]\d+)?`
// "52,1 5,3", "52.1; 5.3", "52.1, 5.3": a comma separates only with a blank after it.
const spacedPair = new RegExp(String.raw`^(${number})\s*(?:;|,\s|\s)\s*(${number})$`)
// "52.1,5.3": without a blank only decimal points keep the comma unambiguous.
const tightPair = /^(-?\d+\.\d+),(-?\d+\.\d+)$/

/** [latitude, longitude] from a pasted pair, or null; never throws. */
export function parseCoordinates(text: string): [number, number] | null {
  const trimmed = text.trim()
  const pair = spacedPair.exec(trimmed) ?? tightPair.exec(trimmed)
  if (!pair) return null
  const latitude = Number(pair[1].replace(',', '.'))
  const longitude = Number(pair[2].replace(',', '.'))
  return isValidCoordinate(latitude, longitude) ? [latitude, longitude] : null
}
