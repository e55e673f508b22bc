// Where a country's name goes: inside its largest polygon, at the centroid when that
// lies inside, else in the middle of the widest inner span through the centroid's latitude.

function ringArea(ring) {
  let sum = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) sum += (ring[j][0] - ring[i][0]) * (ring[j][1] + ring[i][1]);
  return sum / 2;
}

function centroid(ring) {
  let x = 0;
  let y = 0;
  let doubled = 0;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const cross = ring[j][0] * ring[i][1] - ring[i][0] * ring[j][1];
    x += (ring[j][0] + ring[i][0]) * cross;
    y += (ring[j][1] + ring[i][1]) * cross;
    doubled += cross;
  }
  return doubled === 0 ? ring[0] : [x / (3 * doubled), y / (3 * doubled)];
}

/** Longitudes where the polygon's rings cross the latitude, sorted. */
function crossings(polygon, lat) {
  const xs = [];
  for (const ring of polygon)
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
      const [x1, y1] = ring[j];
      const [x2, y2] = ring[i];
      if (y1 > lat !== y2 > lat) xs.push(x1 + ((lat - y1) / (y2 - y1)) * (x2 - x1));
    }
  return xs.sort((a, b) => a - b);
}

export function isInside(polygon, [lon, lat]) {
  return crossings(polygon, lat).filter((x) => x < lon).length % 2 === 1;
}

/** [lon, lat] of the label, rounded to 4 decimals. */
export function labelPoint(polygons) {
  const largest = polygons.reduce((best, p) => (Math.abs(ringArea(p[0])) > Math.abs(ringArea(best[0])) ? p : best));
  let point = centroid(largest[0]);
  if (!isInside(largest, point)) {
    const xs = crossings(largest, point[1]);
    let widest = [xs[0], xs[1]];
    for (let i = 0; i + 1 < xs.length; i += 2) if (xs[i + 1] - xs[i] > widest[1] - widest[0]) widest = [xs[i], xs[i + 1]];
    point = [(widest[0] + widest[1]) / 2, point[1]];
  }
  return point.map((v) => Math.round(v * 1e4) / 1e4);
}
