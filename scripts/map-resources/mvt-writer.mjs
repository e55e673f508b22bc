// Mapbox Vector Tile (version 2) encoding of polygon layers: protocol buffer fields
// written by hand, geometry as zigzag command streams, outer rings clockwise.
import { varint } from './varint.mjs';

const zigzag = (n) => (n < 0 ? -2 * n - 1 : 2 * n);
const key = (out, field, wire) => varint(out, (field << 3) | wire);

function bytesField(out, field, bytes) {
  key(out, field, 2);
  varint(out, bytes.length);
  for (const b of bytes) out.push(b);
}
const text = (s) => [...Buffer.from(s, 'utf8')];

function signedArea(ring) {
  let sum = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) sum += ring[j][0] * ring[i][1] - ring[i][0] * ring[j][1];
  return sum / 2;
}

/** Commands of one polygon's integer rings: the first outer (positive area, y down), the rest holes. */
function polygonCommands(rings, cursor) {
  const out = [];
  rings.forEach((ring, index) => {
    const wantPositive = index === 0;
    const points = signedArea(ring) > 0 === wantPositive ? ring : [...ring].reverse();
    varint(out, (1 << 3) | 1); // MoveTo, one point
    varint(out, zigzag(points[0][0] - cursor[0]));
    varint(out, zigzag(points[0][1] - cursor[1]));
    [cursor[0], cursor[1]] = points[0];
    varint(out, ((points.length - 1) << 3) | 2); // LineTo
    for (const p of points.slice(1)) {
      varint(out, zigzag(p[0] - cursor[0]));
      varint(out, zigzag(p[1] - cursor[1]));
      [cursor[0], cursor[1]] = p;
    }
    varint(out, (1 << 3) | 7); // ClosePath
  });
  return out;
}

/** Integer rings without repeated points; rings of fewer than 3 points are dropped. */
function cleanRings(rings) {
  return rings
    .map((ring) => ring.map(([x, y]) => [Math.round(x), Math.round(y)]).filter((p, i, all) => i === 0 || p[0] !== all[i - 1][0] || p[1] !== all[i - 1][1]))
    .map((ring) => (ring.length > 1 && ring[0][0] === ring.at(-1)[0] && ring[0][1] === ring.at(-1)[1] ? ring.slice(0, -1) : ring))
    .filter((ring) => ring.length >= 3 && signedArea(ring) !== 0);
}

/**
 * One tile. `layers`: [{name, extent, features: [{polygons: [[ring in tile units]], properties: {k: text}}]}].
 * Empty features and layers are left out; a tile without any gives an empty buffer.
 */
export function encodeTile(layers) {
  const tile = [];
  for (const layer of layers) {
    const keys = [];
    const values = [];
    const features = [];
    for (const feature of layer.features) {
      const polygons = feature.polygons.map(cleanRings).filter((rings) => rings.length && signedArea(rings[0]) !== 0);
      if (!polygons.length) continue;
      const cursor = [0, 0];
      const geometry = polygons.flatMap((rings) => polygonCommands(rings, cursor));
      const tags = [];
      for (const [k, v] of Object.entries(feature.properties)) {
        if (!keys.includes(k)) keys.push(k);
        if (!values.includes(v)) values.push(v);
        tags.push(keys.indexOf(k), values.indexOf(v));
      }
      const encoded = [];
      const packedTags = [];
      for (const t of tags) varint(packedTags, t);
      bytesField(encoded, 2, packedTags);
      key(encoded, 3, 0);
      varint(encoded, 3); // polygon
      bytesField(encoded, 4, geometry);
      features.push(encoded);
    }
    if (!features.length) continue;
    const out = [];
    key(out, 15, 0);
    varint(out, 2);
    bytesField(out, 1, text(layer.name));
    for (const f of features) bytesField(out, 2, f);
    for (const k of keys) bytesField(out, 3, text(k));
    for (const v of values) {
      const value = [];
      bytesField(value, 1, text(v));
      bytesField(out, 4, value);
    }
    key(out, 5, 0);
    varint(out, layer.extent);
    bytesField(tile, 3, out);
  }
  return Uint8Array.from(tile);
}
