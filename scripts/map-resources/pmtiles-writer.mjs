// A PMTiles version 3 writer after the public format description
// (github.com/protomaps/PMTiles, spec/v3): a 127-byte header, one root directory
// (uncompressed), JSON metadata, then the tile data in tile-id order, with equal
// tiles stored once and runs of equal neighbours in one entry.
import { createHash } from 'node:crypto';
import { varint } from './varint.mjs';

export const TileType = { mvt: 1, png: 2, jpeg: 3 };
const COMPRESSION_NONE = 1;
const HEADER_BYTES = 127;
const ROOT_LIMIT = 16384 - HEADER_BYTES;

/** The tile id: the tiles of lower zooms first, then the Hilbert curve position. */
export function tileId(z, x, y) {
  let id = (4 ** z - 1) / 3;
  const n = 2 ** z;
  let tx = x;
  let ty = y;
  for (let s = n / 2; s >= 1; s /= 2) {
    const rx = (tx & s) > 0 ? 1 : 0;
    const ry = (ty & s) > 0 ? 1 : 0;
    id += s * s * ((3 * rx) ^ ry);
    if (ry === 0) {
      if (rx === 1) {
        tx = s - 1 - tx;
        ty = s - 1 - ty;
      }
      [tx, ty] = [ty, tx];
    }
  }
  return id;
}

function directory(entries) {
  const out = [];
  varint(out, entries.length);
  let last = 0;
  for (const e of entries) {
    varint(out, e.tileId - last);
    last = e.tileId;
  }
  for (const e of entries) varint(out, e.runLength);
  for (const e of entries) varint(out, e.length);
  entries.forEach((e, i) => {
    const follows = i > 0 && e.offset === entries[i - 1].offset + entries[i - 1].length;
    varint(out, follows ? 0 : e.offset + 1);
  });
  return Buffer.from(out);
}

/**
 * The file's bytes. `tiles`: [{z, x, y, data: Uint8Array}]; `options`: {tileType,
 * bounds: [west, south, east, north], center: [lon, lat, zoom], metadata: object}.
 */
export function writePmtiles(tiles, { tileType, bounds, center, metadata }) {
  const sorted = tiles.map((t) => ({ ...t, tileId: tileId(t.z, t.x, t.y) })).sort((a, b) => a.tileId - b.tileId);
  const contents = new Map();
  const chunks = [];
  let dataLength = 0;
  const entries = [];
  for (const tile of sorted) {
    const key = createHash('sha256').update(tile.data).digest('hex');
    let stored = contents.get(key);
    if (!stored) {
      stored = { offset: dataLength, length: tile.data.length };
      contents.set(key, stored);
      chunks.push(Buffer.from(tile.data));
      dataLength += tile.data.length;
    }
    const previous = entries[entries.length - 1];
    if (previous && previous.offset === stored.offset && previous.tileId + previous.runLength === tile.tileId)
      previous.runLength += 1;
    else entries.push({ tileId: tile.tileId, offset: stored.offset, length: stored.length, runLength: 1 });
  }
  const root = directory(entries);
  if (root.length > ROOT_LIMIT) throw new Error(`pmtiles: ${entries.length} entries need leaf directories`);
  const meta = Buffer.from(JSON.stringify(metadata));
  const zooms = sorted.map((t) => t.z);

  const header = Buffer.alloc(HEADER_BYTES);
  header.write('PMTiles', 0, 'ascii');
  header.writeUInt8(3, 7);
  const rootOffset = HEADER_BYTES;
  const metaOffset = rootOffset + root.length;
  const dataOffset = metaOffset + meta.length;
  const u64 = [
    [8, rootOffset], [16, root.length], [24, metaOffset], [32, meta.length], [40, 0], [48, 0],
    [56, dataOffset], [64, dataLength], [72, sorted.length], [80, entries.length], [88, contents.size],
  ];
  for (const [at, value] of u64) header.writeBigUInt64LE(BigInt(value), at);
  header.writeUInt8(1, 96); // clustered: tile data in tile-id order
  header.writeUInt8(COMPRESSION_NONE, 97);
  header.writeUInt8(COMPRESSION_NONE, 98);
  header.writeUInt8(tileType, 99);
  header.writeUInt8(Math.min(...zooms), 100);
  header.writeUInt8(Math.max(...zooms), 101);
  const e7 = (v) => Math.round(v * 1e7);
  [bounds[0], bounds[1], bounds[2], bounds[3]].forEach((v, i) => header.writeInt32LE(e7(v), 102 + 4 * i));
  header.writeUInt8(center[2], 118);
  header.writeInt32LE(e7(center[0]), 119);
  header.writeInt32LE(e7(center[1]), 123);
  return Buffer.concat([header, root, meta, ...chunks]);
}
