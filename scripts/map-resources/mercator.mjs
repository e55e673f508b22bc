// Web Mercator tiles: where a tile lies in degrees and where a point lies in a tile.

export const MAX_LATITUDE = 85.0511287798066;

export function tileBounds(z, x, y) {
  const n = 2 ** z;
  const lat = (row) => (Math.atan(Math.sinh(Math.PI * (1 - (2 * row) / n))) * 180) / Math.PI;
  return [(x / n) * 360 - 180, lat(y + 1), ((x + 1) / n) * 360 - 180, lat(y)];
}

/** The point as fractional tile columns and rows at zoom z. */
export function worldPosition(z, [lon, lat]) {
  const n = 2 ** z;
  const clamped = Math.max(-MAX_LATITUDE, Math.min(MAX_LATITUDE, lat));
  const sin = Math.sin((clamped * Math.PI) / 180);
  return [((lon + 180) / 360) * n, (0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI)) * n];
}

/** The tiles [x, y] at zoom z that the bounds [west, south, east, north] touch. */
export function tilesCovering(z, [west, south, east, north]) {
  const [x0, y0] = worldPosition(z, [west, north]).map(Math.floor);
  const [x1, y1] = worldPosition(z, [east, south]).map(Math.floor);
  const last = 2 ** z - 1;
  const tiles = [];
  for (let x = Math.max(0, x0); x <= Math.min(last, x1); x++)
    for (let y = Math.max(0, y0); y <= Math.min(last, y1); y++) tiles.push([x, y]);
  return tiles;
}
