// The earth picture under the vector map: the countries of Natural Earth on the sea,
// in plate carrée (2:1), the land tinted by latitude (green, dry belts, ice).
import { countries, polygonsOf } from './world-shapes.mjs';
import { splitAtAntimeridian } from './clip.mjs';
import { fillPolygons, newPicture } from './raster.mjs';

const SEA = [28, 64, 102];
const STOPS = [
  [0, [46, 110, 52]],
  [22, [176, 156, 104]],
  [38, [96, 128, 70]],
  [58, [86, 110, 78]],
  [68, [214, 222, 226]],
  [90, [240, 244, 246]],
];

function landColour(latitude) {
  const a = Math.abs(latitude);
  const upper = STOPS.findIndex(([at]) => at >= a);
  const [at1, c1] = STOPS[Math.max(0, upper - 1)];
  const [at2, c2] = STOPS[upper];
  const t = at2 === at1 ? 0 : (a - at1) / (at2 - at1);
  return c1.map((v, i) => Math.round(v + (c2[i] - v) * t));
}

/** The picture, `width` × `width` / 2 pixels, as {width, height, data: RGB}. */
export function earthPicture(width) {
  const height = width / 2;
  const picture = newPicture(width, height, SEA);
  const toPixel = ([lon, lat]) => [((lon + 180) / 360) * width, ((90 - lat) / 180) * height];
  const rows = Array.from({ length: height }, (_, row) => landColour(90 - ((row + 0.5) / height) * 180));
  // The finer shapes cut Antarctica off short of the pole; the coarser one, drawn first, reaches it.
  const antarctica = countries('110m').filter((c) => c.properties.code === 'AQ');
  const polygons = [...antarctica, ...countries('50m')].flatMap((c) => splitAtAntimeridian(polygonsOf(c.geometry)));
  return fillPolygons(
    picture,
    polygons.map((rings) => rings.map((ring) => ring.map(toPixel))),
    (_x, row) => rows[row],
  );
}

/** The picture as a binary PPM, which the JPEG tool reads. */
export function toPpm({ width, height, data }) {
  return Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), Buffer.from(data)]);
}
