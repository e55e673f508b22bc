// The base map both map renderers draw: the countries with their label point (lx, ly)
// and their names in Dutch and English from CLDR (Node's Intl).
import { countries, polygonsOf } from './world-shapes.mjs';
import { labelPoint } from './label-point.mjs';
import { splitAtAntimeridian } from './clip.mjs';

const dutch = new Intl.DisplayNames(['nl'], { type: 'region', fallback: 'none' });
const english = new Intl.DisplayNames(['en'], { type: 'region', fallback: 'none' });

function geometryOf(polygons) {
  const r = (v) => Math.round(v * 1e3) / 1e3;
  const rounded = polygons.map((rings) => rings.map((ring) => ring.map(([x, y]) => [r(x), r(y)])));
  return rounded.length === 1
    ? { type: 'Polygon', coordinates: rounded[0] }
    : { type: 'MultiPolygon', coordinates: rounded };
}

export function basemap() {
  const features = countries('110m')
    .filter((country) => polygonsOf(country.geometry).length > 0)
    .map(({ geometry, properties: { name, code } }) => {
      const polygons = splitAtAntimeridian(polygonsOf(geometry));
      const [lx, ly] = labelPoint(polygons);
      // Places CLDR has no code for (Northern Cyprus, Somaliland) keep Natural Earth's name in both.
      const en = (code && english.of(code)) || name;
      const nl = (code && dutch.of(code)) || name;
      return { type: 'Feature', properties: { lx, ly, nl, en }, geometry: geometryOf(polygons) };
    });
  return { type: 'FeatureCollection', features };
}
