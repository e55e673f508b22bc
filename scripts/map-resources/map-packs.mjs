// The regional map packs of the catalogue, made from Natural Earth's countries as
// vector tiles (layer "countries", zooms 0 to 6), so that downloads and the map are
// tried on real PMTiles files whose size and digest the catalogue knows.
import { createHash } from 'node:crypto';
import { clipRing, splitAtAntimeridian } from './clip.mjs';
import { encodeTile } from './mvt-writer.mjs';
import { tileBounds, tilesCovering, worldPosition } from './mercator.mjs';
import { TileType, writePmtiles } from './pmtiles-writer.mjs';
import { countries, polygonsOf } from './world-shapes.mjs';

/** The packs on offer, in the order of the settings page: id, file on the map service, bounds. */
export const CATALOGUE = [
  { id: 'nl', file: 'nl-20261027.pmtiles', bbox: [3.2, 50.7, 7.3, 53.6] },
  { id: 'be-lu', file: 'be-lu-20261027.pmtiles', bbox: [2.5, 49.4, 6.5, 51.6] },
  { id: 'de', file: 'de-20261027.pmtiles', bbox: [5.8, 47.2, 15.1, 55.1] },
  { id: 'fr', file: 'fr-20261027.pmtiles', bbox: [-5.2, 42.3, 8.3, 51.1] },
  { id: 'gb-ie', file: 'gb-ie-20261027.pmtiles', bbox: [-10.7, 49.8, 1.8, 60.9] },
  { id: 'dk', file: 'dk-20261027.pmtiles', bbox: [8, 54.5, 15.2, 57.8] },
  { id: 'id', file: 'id-20261027.pmtiles', bbox: [95, -11, 141.1, 6] },
  { id: 'sr', file: 'sr-20261027.pmtiles', bbox: [-58.1, 1.8, -53.9, 6.1] },
];
export const PACK_MAX_ZOOM = 6;
/** A pack for the tests only, larger than a mebibyte so that a download reports progress. */
export const TEST_PACKS = [{ id: 'world', file: 'world-test.pmtiles', bbox: [-180, -85, 180, 85], maxzoom: 5 }];
const EXTENT = 4096;
const BUFFER = 64;

function boundsOf(rings) {
  const xs = rings[0].map((p) => p[0]);
  const ys = rings[0].map((p) => p[1]);
  return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
}
const overlaps = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

function countryTile(shapes, z, x, y) {
  const bounds = tileBounds(z, x, y);
  const toTile = (point) => {
    const [wx, wy] = worldPosition(z, point);
    return [(wx - x) * EXTENT, (wy - y) * EXTENT];
  };
  const features = shapes
    .map(({ name, polygons }) => ({
      properties: { name },
      polygons: polygons
        .filter((p) => overlaps(p.bounds, bounds))
        .map((p) => p.rings.map((ring) => clipRing(ring.map(toTile), -BUFFER, -BUFFER, EXTENT + BUFFER, EXTENT + BUFFER)))
        .filter((rings) => rings[0].length)
        .map((rings) => rings.filter((ring) => ring.length)),
    }))
    .filter((f) => f.polygons.length);
  return encodeTile([{ name: 'countries', extent: EXTENT, features }]);
}

function pack(shapes, { id, bbox, maxzoom }) {
  const tiles = [];
  for (let z = 0; z <= maxzoom; z++)
    for (const [x, y] of tilesCovering(z, bbox)) {
      const data = countryTile(shapes, z, x, y);
      if (data.length) tiles.push({ z, x, y, data });
    }
  return writePmtiles(tiles, {
    tileType: TileType.mvt,
    bounds: bbox,
    center: [(bbox[0] + bbox[2]) / 2, (bbox[1] + bbox[3]) / 2, 4],
    metadata: {
      name: id,
      attribution: 'Made with Natural Earth',
      vector_layers: [{ id: 'countries', fields: { name: 'String' }, minzoom: 0, maxzoom }],
    },
  });
}

/** [{entry: {id, file, bytes, sha256, bbox, maxzoom}, bytes: Buffer}] for each pack of the list. */
export function mapPacks(list = CATALOGUE.map((entry) => ({ ...entry, maxzoom: PACK_MAX_ZOOM }))) {
  const shapes = countries('50m').map(({ geometry, properties: { name } }) => ({
    name,
    polygons: splitAtAntimeridian(polygonsOf(geometry)).map((rings) => ({
      rings: rings.map((ring) => ring.slice(0, -1)),
      bounds: boundsOf(rings),
    })),
  }));
  return list.map((entry) => {
    const bytes = pack(shapes, entry);
    const sha256 = createHash('sha256').update(bytes).digest('hex');
    return { entry: { ...entry, bytes: bytes.length, sha256 }, bytes };
  });
}

/** The back end's compiled catalogue: file name, size and digest of each pack. */
export function catalogueInclude(entries) {
  const rows = entries.map((e) => `  {"${e.file}", ${e.bytes}u, "${e.sha256}"},`);
  return `// Written by scripts/map-resources at build time from the packs it made.\n${rows.join('\n')}\n`;
}
