// Rings cut to a rectangle (Sutherland–Hodgman), and rings that cross the 180th
// meridian cut into their two halves, so no ring jumps across the whole map.

function clipEdge(points, inside, cross) {
  const out = [];
  for (let i = 0; i < points.length; i++) {
    const current = points[i];
    const previous = points[(i + points.length - 1) % points.length];
    if (inside(current)) {
      if (!inside(previous)) out.push(cross(previous, current));
      out.push(current);
    } else if (inside(previous)) out.push(cross(previous, current));
  }
  return out;
}

const atX = (x) => (a, b) => [x, a[1] + ((x - a[0]) / (b[0] - a[0])) * (b[1] - a[1])];
const atY = (y) => (a, b) => [a[0] + ((y - a[1]) / (b[1] - a[1])) * (b[0] - a[0]), y];

/** The open ring (no repeated last point) cut to [x0, x1] × [y0, y1]; [] when nothing is left. */
export function clipRing(ring, x0, y0, x1, y1) {
  let points = ring;
  points = clipEdge(points, (p) => p[0] >= x0, atX(x0));
  points = clipEdge(points, (p) => p[0] <= x1, atX(x1));
  points = clipEdge(points, (p) => p[1] >= y0, atY(y0));
  points = clipEdge(points, (p) => p[1] <= y1, atY(y1));
  return points.length >= 3 ? points : [];
}

const open = (ring) => {
  const last = ring[ring.length - 1];
  return ring[0][0] === last[0] && ring[0][1] === last[1] ? ring.slice(0, -1) : ring;
};
const close = (ring) => [...ring, ring[0]];

/** The ring with longitudes made continuous: no step of more than 180°. */
function unwrap(ring) {
  const out = [ring[0]];
  for (let i = 1; i < ring.length; i++) {
    let x = ring[i][0];
    const previous = out[i - 1][0];
    while (x - previous > 180) x -= 360;
    while (x - previous < -180) x += 360;
    out.push([x, ring[i][1]]);
  }
  return out;
}

/** How far the closed ring turns round the globe in longitude: ±360 for a ring round a pole. */
function winding(ring) {
  let sum = 0;
  for (let i = 1; i < ring.length; i++) {
    let step = ring[i][0] - ring[i - 1][0];
    if (step > 180) step -= 360;
    else if (step < -180) step += 360;
    sum += step;
  }
  return sum;
}

/**
 * A ring round a pole (Antarctica) crosses the map from one edge to the other once; on
 * a flat map it goes down the edge, along the pole and up the other edge instead.
 */
function viaThePole(ring) {
  const out = [];
  for (let i = 0; i < ring.length; i++) {
    const point = ring[i];
    const previous = out[out.length - 1];
    if (previous && Math.abs(point[0] - previous[0]) > 180) {
      const pole = previous[1] < 0 ? -90 : 90;
      out.push([previous[0], pole], [point[0], pole]);
    }
    out.push(point);
  }
  return out;
}

/** Polygons (lists of closed rings) with every ring within longitudes -180 to 180. */
export function splitAtAntimeridian(polygons) {
  const out = [];
  for (const polygon of polygons) {
    if (Math.abs(winding(polygon[0])) > 359) {
      out.push([viaThePole(polygon[0]), ...polygon.slice(1)]);
      continue;
    }
    const rings = polygon.map((ring) => unwrap(open(ring)));
    const west = Math.min(...rings[0].map((p) => p[0]));
    const east = Math.max(...rings[0].map((p) => p[0]));
    if (west >= -180 && east <= 180) {
      out.push(polygon);
      continue;
    }
    for (const offset of [-360, 0, 360]) {
      const pieces = rings.map((ring) => clipRing(ring.map(([x, y]) => [x + offset, y]), -180, -90, 180, 90));
      if (pieces[0].length) out.push(pieces.filter((piece) => piece.length).map(close));
    }
  }
  return out;
}
