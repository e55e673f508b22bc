// The world map among the program's resources: the earth picture resampled into
// Web Mercator raster tiles (PNG) for zooms 0 to 3.
import { encode } from 'fast-png';
import { TileType, writePmtiles } from './pmtiles-writer.mjs';

const TILE_PIXELS = 256;
export const EARTH_MAX_ZOOM = 3;

function rasterTile(picture, z, x, y) {
  const data = new Uint8Array(TILE_PIXELS * TILE_PIXELS * 3);
  const n = 2 ** z * TILE_PIXELS;
  for (let row = 0; row < TILE_PIXELS; row++) {
    const worldY = (y * TILE_PIXELS + row + 0.5) / n;
    const lat = (Math.atan(Math.sinh(Math.PI * (1 - 2 * worldY))) * 180) / Math.PI;
    const sourceRow = Math.min(picture.height - 1, Math.floor(((90 - lat) / 180) * picture.height));
    for (let column = 0; column < TILE_PIXELS; column++) {
      const lon = ((x * TILE_PIXELS + column + 0.5) / n) * 360 - 180;
      const sourceColumn = Math.min(picture.width - 1, Math.floor(((lon + 180) / 360) * picture.width));
      const from = (sourceRow * picture.width + sourceColumn) * 3;
      data.set(picture.data.subarray(from, from + 3), (row * TILE_PIXELS + column) * 3);
    }
  }
  return encode({ width: TILE_PIXELS, height: TILE_PIXELS, data, channels: 3, depth: 8 });
}

export function earthPmtiles(picture) {
  const tiles = [];
  for (let z = 0; z <= EARTH_MAX_ZOOM; z++)
    for (let x = 0; x < 2 ** z; x++) for (let y = 0; y < 2 ** z; y++) tiles.push({ z, x, y, data: rasterTile(picture, z, x, y) });
  return writePmtiles(tiles, {
    tileType: TileType.png,
    bounds: [-180, -85.0511287, 180, 85.0511287],
    center: [0, 20, 1],
    metadata: { name: 'earth', attribution: 'Made with Natural Earth', format: 'png' },
  });
}
