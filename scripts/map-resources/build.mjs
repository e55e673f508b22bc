// Makes the program's map resources and the catalogue's packs at build time:
//   node scripts/map-resources/build.mjs <build folder> <ppm_to_jpeg tool>
// writes <build>/resources/{basemap.geojson, earth.jpg, earth.pmtiles},
// <build>/map-packs/<file> with catalogue.json, and <build>/generated/map_catalogue.inc
// (with map_test_catalogue.inc, the packs test builds also take).
// The files are made again only when one of their inputs changed.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { basemap } from './basemap.mjs';
import { earthPicture, toPpm } from './earth-picture.mjs';
import { earthPmtiles } from './earth-pmtiles.mjs';
import { catalogueInclude, mapPacks, TEST_PACKS } from './map-packs.mjs';
import { ISO_CODES_FILE, worldAtlasFile } from './world-shapes.mjs';

const EARTH_WIDTH = 4096;
const JPEG_QUALITY = '85';

const [build, jpegTool] = process.argv.slice(2);
if (!build || !jpegTool) {
  console.error('usage: build.mjs <build folder> <ppm_to_jpeg tool>');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const folders = { resources: join(build, 'resources'), packs: join(build, 'map-packs'), generated: join(build, 'generated') };
const include = join(folders.generated, 'map_catalogue.inc');
const testInclude = join(folders.generated, 'map_test_catalogue.inc');
const outputs = ['earth.pmtiles', 'earth.jpg', 'basemap.geojson'].map((f) => join(folders.resources, f)).concat(include, testInclude);
const stamp = join(build, 'map-resources.stamp');

function inputsDigest() {
  const hash = createHash('sha256').update(process.version);
  const files = readdirSync(here).filter((f) => f.endsWith('.mjs')).sort().map((f) => join(here, f));
  for (const file of [...files, worldAtlasFile('110m'), worldAtlasFile('50m'), ISO_CODES_FILE, jpegTool])
    hash.update(file).update(readFileSync(file));
  return hash.digest('hex');
}

const digest = inputsDigest();
if (existsSync(stamp) && readFileSync(stamp, 'utf8') === digest && outputs.every(existsSync)) {
  console.log('map resources: up to date');
  process.exit(0);
}
for (const folder of Object.values(folders)) mkdirSync(folder, { recursive: true });

writeFileSync(join(folders.resources, 'basemap.geojson'), JSON.stringify(basemap()));
const picture = earthPicture(EARTH_WIDTH);
const ppm = join(build, 'earth.ppm');
writeFileSync(ppm, toPpm(picture));
execFileSync(jpegTool, [ppm, join(folders.resources, 'earth.jpg'), JPEG_QUALITY]);
writeFileSync(join(folders.resources, 'earth.pmtiles'), earthPmtiles(picture));
const packs = mapPacks();
const testPacks = mapPacks(TEST_PACKS);
for (const { entry, bytes } of [...packs, ...testPacks]) writeFileSync(join(folders.packs, entry.file), bytes);
const entries = packs.map((p) => p.entry);
writeFileSync(join(folders.packs, 'catalogue.json'), `${JSON.stringify(entries, null, 2)}\n`);
writeFileSync(include, catalogueInclude(entries));
writeFileSync(testInclude, catalogueInclude(testPacks.map((p) => p.entry)));
writeFileSync(stamp, digest);
console.log('map resources: made');
