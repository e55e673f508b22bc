// The countries of Natural Earth (npm world-atlas) as GeoJSON features, with their
// ISO 3166-1 alpha-2 code where they have one (Debian's iso-codes maps the numeric ids).
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { feature } from 'topojson-client';

const require = createRequire(import.meta.url);
export const ISO_CODES_FILE = '/usr/share/iso-codes/json/iso_3166-1.json';
// Natural Earth gives Kosovo no numeric id; CLDR knows it by its user-assigned code.
const CODES_WITHOUT_ID = { Kosovo: 'XK' };

export function worldAtlasFile(scale) {
  return require.resolve(`world-atlas/countries-${scale}.json`);
}

function alpha2ByNumeric() {
  const table = JSON.parse(readFileSync(ISO_CODES_FILE, 'utf8'))['3166-1'];
  return new Map(table.map((entry) => [entry.numeric, entry.alpha_2]));
}

/** Features {type, geometry, properties: {name, code}} of the scale "110m" or "50m". */
export function countries(scale) {
  const topology = JSON.parse(readFileSync(worldAtlasFile(scale), 'utf8'));
  const codes = alpha2ByNumeric();
  return feature(topology, topology.objects.countries).features.map((country) => ({
    type: 'Feature',
    geometry: country.geometry,
    properties: {
      name: country.properties.name,
      code: codes.get(country.id) ?? CODES_WITHOUT_ID[country.properties.name] ?? null,
    },
  }));
}

/** The polygons of a Polygon or MultiPolygon geometry, each a list of rings. */
export function polygonsOf(geometry) {
  if (!geometry) return [];
  return geometry.type === 'Polygon' ? [geometry.coordinates] : geometry.type === 'MultiPolygon' ? geometry.coordinates : [];
}
