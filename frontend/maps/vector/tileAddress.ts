// The tile addresses of the map's own protocols: "earth://z/x/y" and the like.

export interface TileAddress {
  z: number
  x: number
  y: number
}

/** The tile of an address of the protocol, or null for any other address or a tile outside the zoom's grid. */
export function parseTileAddress(url: string, protocol: string): TileAddress | null {
  const match = new RegExp(`^${protocol}://(\\d{1,2})/(\\d{1,7})/(\\d{1,7})$`).exec(url)
  if (!match) return null
  const [z, x, y] = match.slice(1).map(Number)
  const size = 2 ** z
  return x < size && y < size ? { z, x, y } : null
}
