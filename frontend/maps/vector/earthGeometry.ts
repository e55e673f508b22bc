// Where an earth tile's pixels come from: a square cut from a lower zoom's tile of the
// earth map file, or bands of the equirectangular earth image, which turn it into Web Mercator.

export interface Cut {
  sx: number
  sy: number
  size: number
}

/** The square of the tile (z, x, y) inside its ancestor `up` zooms lower, in that tile's pixels. */
export function ancestorCut(x: number, y: number, up: number, width: number): Cut {
  const size = width / 2 ** up
  const mask = 2 ** up - 1
  return { sx: (x & mask) * size, sy: (y & mask) * size, size }
}

export interface Band {
  /** Rows of the tile. */
  dy: number
  dh: number
  /** Rows of the image. */
  sy: number
  sh: number
}

const latitudeAt = (unitY: number) => (Math.atan(Math.sinh(Math.PI * (1 - 2 * unitY))) * 180) / Math.PI

/** The tile row y at zoom z in bands of `band` pixels of a tile `size` high, each with its rows of an image `imageHeight` high. */
export function earthBands(z: number, y: number, size: number, band: number, imageHeight: number): Band[] {
  const n = 2 ** z
  const bands: Band[] = []
  for (let top = 0; top < size; top += band) {
    const bottom = Math.min(size, top + band)
    const north = latitudeAt((y + top / size) / n)
    const south = latitudeAt((y + bottom / size) / n)
    const clamp = (row: number) => Math.max(0, Math.min(imageHeight, row))
    const sy = clamp(((90 - north) / 180) * imageHeight)
    const end = clamp(((90 - south) / 180) * imageHeight)
    bands.push({ dy: top, dh: bottom - top, sy, sh: Math.max(0.5, end - sy) })
  }
  return bands
}

/** The widths of the image and its halvings, while half of the last is still at least 256. */
export function pyramidWidths(width: number): number[] {
  const widths = [width]
  while (widths[widths.length - 1] / 2 >= 256) widths.push(Math.round(widths[widths.length - 1] / 2))
  return widths
}

/** The index of the smallest width that still gives the zoom's tiles their pixels; the full image when none does. */
export function pyramidLevel(widths: readonly number[], z: number, tilePixels: number): number {
  const needed = 2 ** z * tilePixels
  for (let i = widths.length - 1; i >= 0; i--) if (widths[i] >= needed) return i
  return 0
}
