// Reading ahead while the map moves: the tiles one past the view's edge on the sides it moves
// towards are read before the map asks for them. When the map then asks, between the frames
// of a drag, the tile is already in memory instead of a round trip away.
import type { TileAddress } from './tileAddress'

/** The tiles a view covers at one zoom, as the columns and rows from first to last. */
export interface TileRange {
  z: number
  x0: number
  x1: number
  y0: number
  y1: number
}

/** The range of the covered tiles; null when there are none or they are not of one zoom. */
export function tileRange(tiles: readonly TileAddress[]): TileRange | null {
  if (tiles.length === 0 || tiles.some((tile) => tile.z !== tiles[0].z)) return null
  const xs = tiles.map((tile) => tile.x)
  const ys = tiles.map((tile) => tile.y)
  return { z: tiles[0].z, x0: Math.min(...xs), x1: Math.max(...xs), y0: Math.min(...ys), y1: Math.max(...ys) }
}

/**
 * The tiles outside the range, `depth` rows or columns deep, on the sides the view moves
 * towards: `dx` > 0 when it moves east, `dy` > 0 when it moves south; a side it does not
 * move towards gets none. Only tiles of the zoom's grid: the map shows no copies of the world.
 */
export function tilesAhead(range: TileRange, dx: number, dy: number, depth = 1): TileAddress[] {
  const last = 2 ** range.z - 1
  const x0 = Math.max(0, range.x0 - (dx < 0 ? depth : 0))
  const x1 = Math.min(last, range.x1 + (dx > 0 ? depth : 0))
  const y0 = Math.max(0, range.y0 - (dy < 0 ? depth : 0))
  const y1 = Math.min(last, range.y1 + (dy > 0 ? depth : 0))
  const ahead: TileAddress[] = []
  for (let y = y0; y <= y1; y++) {
    for (let x = x0; x <= x1; x++) {
      const inside = x >= range.x0 && x <= range.x1 && y >= range.y0 && y <= range.y1
      if (!inside) ahead.push({ z: range.z, x, y })
    }
  }
  return ahead
}

/**
 * Tiles read ahead, by address, until the map asks for them. Each is handed over once: the
 * map moves a tile's bytes to its worker, after which they are gone here. At most `limit`
 * are kept, the oldest let go first (and given to `release`, which may free a bitmap nobody
 * else holds); a read that fails is not kept, so the map's own request reads again.
 */
export class TilesReadAhead<T> {
  private readonly kept = new Map<string, { stamp: unknown; tile: Promise<T> }>()

  constructor(
    readonly limit: number,
    private readonly release: (tile: T) => void = () => {},
  ) {}

  get size(): number {
    return this.kept.size
  }

  has(address: string): boolean {
    return this.kept.has(address)
  }

  /**
   * Reads the tile unless it is kept already. `stamp` names what it was read from; a tile
   * is only handed to a request of the same stamp.
   */
  read(address: string, stamp: unknown, load: () => Promise<T>): void {
    if (this.kept.has(address)) return
    const tile = load()
    const entry = { stamp, tile }
    tile.catch(() => this.kept.get(address) === entry && this.kept.delete(address))
    this.kept.set(address, entry)
    while (this.kept.size > this.limit) {
      const [oldest, { tile: gone }] = this.kept.entries().next().value!
      this.kept.delete(oldest)
      gone.then(this.release, () => {})
    }
  }

  /** The tile read ahead for this address and stamp, taken out; undefined when there is none. */
  take(address: string, stamp: unknown): Promise<T> | undefined {
    const entry = this.kept.get(address)
    if (!entry) return undefined
    this.kept.delete(address)
    if (entry.stamp === stamp) return entry.tile
    entry.tile.then(this.release, () => {})
    return undefined
  }

  /** Lets every kept tile go. */
  clear(): void {
    for (const { tile } of this.kept.values()) tile.then(this.release, () => {})
    this.kept.clear()
  }
}

/** The last addresses the map asked for, at most `limit`: the map holds those itself. */
export class RecentAddresses {
  private readonly seen = new Set<string>()

  constructor(readonly limit: number) {}

  add(address: string): void {
    this.seen.delete(address)
    this.seen.add(address)
    if (this.seen.size > this.limit) this.seen.delete(this.seen.values().next().value!)
  }

  has(address: string): boolean {
    return this.seen.has(address)
  }

  clear(): void {
    this.seen.clear()
  }
}
