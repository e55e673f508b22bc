// Filling polygons into an RGB picture, row by row (even-odd rule over all rings).

export function newPicture(width, height, [r, g, b]) {
  const data = new Uint8Array(width * height * 3);
  for (let i = 0; i < data.length; i += 3) data.set([r, g, b], i);
  return { width, height, data };
}

/** Fills each polygon (rings of [x, y] in pixels) with colour (x, y) -> [r, g, b]. */
export function fillPolygons(picture, polygons, colour) {
  for (const rings of polygons) {
    const edges = [];
    let top = Infinity;
    let bottom = -Infinity;
    for (const ring of rings)
      for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
        if (ring[i][1] === ring[j][1]) continue;
        edges.push([ring[j], ring[i]]);
        top = Math.min(top, ring[i][1]);
        bottom = Math.max(bottom, ring[i][1]);
      }
    const firstRow = Math.max(0, Math.floor(top));
    const lastRow = Math.min(picture.height - 1, Math.ceil(bottom));
    for (let row = firstRow; row <= lastRow; row++) {
      const y = row + 0.5;
      const xs = [];
      for (const [[x1, y1], [x2, y2]] of edges)
        if (y1 > y !== y2 > y) xs.push(x1 + ((y - y1) / (y2 - y1)) * (x2 - x1));
      xs.sort((a, b) => a - b);
      for (let k = 0; k + 1 < xs.length; k += 2) {
        const from = Math.max(0, Math.round(xs[k]));
        const to = Math.min(picture.width, Math.round(xs[k + 1]));
        for (let x = from; x < to; x++) picture.data.set(colour(x, row), (row * picture.width + x) * 3);
      }
    }
  }
  return picture;
}
