#!/usr/bin/env node
// Writes frontend/maps/packCatalogue.json, the map packs the settings page offers, from the
// catalogue the build wrote beside the packs it made (<build>/map-packs/catalogue.json).
// The page is built before the back end, so it keeps its own copy; run this after the packs
// change (node scripts/write-pack-catalogue.mjs [build folder]) and look over the change.
import { readFileSync, writeFileSync } from 'node:fs'
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'

const root = join(dirname(fileURLToPath(import.meta.url)), '..')
const build = resolve(process.argv[2] ?? join(root, 'build'))
const output = join(root, 'frontend', 'maps', 'packCatalogue.json')

const entries = JSON.parse(readFileSync(join(build, 'map-packs', 'catalogue.json'), 'utf8'))
const catalogue = entries.map(({ id, file, bytes, sha256, bbox, maxzoom }) => ({ id, file, bytes, sha256, bbox, maxzoom }))
writeFileSync(output, `${JSON.stringify(catalogue, null, 2)}\n`)
console.log(`frontend/maps/packCatalogue.json: ${catalogue.length} packs`)
