// A small map pack in the street layer scheme of the detail maps (layers "earth" and
// "water"), for tests of the vector map: land over the whole bounds with a lake in the
// middle third, so a test can tell the pack's colours from the base map's.
import { clipRing } from './clip.mjs';
import { encodeTile } from './mvt-writer.mjs';
import { tilesCovering, worldPosition } from './mercator.mjs';
import { TileType, writePmtiles } from './pmtiles-writer.mjs';

const EXTENT = 4096;
const BUFFER = 64;

const rectangle = ([west, south, east, north]) => [
  [west, north],
  [east, north],
  [east, south],
  [west, south],
];

function tile(z, x, y, bbox) {
  const toTile = (point) => {
    const [wx, wy] = worldPosition(z, point);
    return [(wx - x) * EXTENT, (wy - y) * EXTENT];
  };
  const clipped = (bounds) => clipRing(rectangle(bounds).map(toTile), -BUFFER, -BUFFER, EXTENT + BUFFER, EXTENT + BUFFER);
  const [west, south, east, north] = bbox;
  const third = [(east - west) / 3, (north - south) / 3];
  const lake = [west + third[0], south + third[1], east - third[0], north - third[1]];
  const layer = (name, bounds, kind) => {
    const ring = clipped(bounds);
    return { name, extent: EXTENT, features: ring.length ? [{ properties: { kind }, polygons: [[ring]] }] : [] };
  };
  return encodeTile([layer('earth', bbox, 'earth'), layer('water', lake, 'lake')]);
}

/** The bytes of a PMTiles pack over `bbox` up to `maxzoom`. */
export function streetPack({ id, bbox, maxzoom }) {
  const tiles = [];
  for (let z = 0; z <= maxzoom; z++)
    for (const [x, y] of tilesCovering(z, bbox)) {
      const data = tile(z, x, y, bbox);
      if (data.length) tiles.push({ z, x, y, data });
    }
  return writePmtiles(tiles, {
    tileType: TileType.mvt,
    bounds: bbox,
    center: [(bbox[0] + bbox[2]) / 2, (bbox[1] + bbox[3]) / 2, maxzoom],
    metadata: {
      name: id,
      vector_layers: [
        { id: 'earth', fields: { kind: 'String' }, minzoom: 0, maxzoom },
        { id: 'water', fields: { kind: 'String' }, minzoom: 0, maxzoom },
      ],
    },
  });
}

/** One tile of the online scheme's layer "water" over the whole tile, as the stand-in for the online service answers it. */
export function onlineWaterTile() {
  const whole = [
    [-BUFFER, -BUFFER],
    [EXTENT + BUFFER, -BUFFER],
    [EXTENT + BUFFER, EXTENT + BUFFER],
    [-BUFFER, EXTENT + BUFFER],
  ];
  return encodeTile([{ name: 'water', extent: EXTENT, features: [{ properties: { class: 'lake' }, polygons: [[whole]] }] }]);
}
