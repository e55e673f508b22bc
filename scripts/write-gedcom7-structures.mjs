#!/usr/bin/env node
// Writes frontend/exchange/export/gedcom7Structures.json from the GEDCOM 7 structure
// tables of the FamilySearch GEDCOM specification (Apache License 2.0): which tag may
// stand under which structure, each structure's payload, its enumeration values and
// the substructures it requires.
// The 7.0 export keeps stored lines within these. Run with the folder of the tables:
//   node scripts/write-gedcom7-structures.mjs ../shared/formats/gedcom7-structures
import { readFileSync, writeFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'

const TERMS = 'https://gedcom.io/terms/v7/'
const folder = process.argv[2]
if (!folder) throw new Error('Give the folder of the structure tables.')
const output = join(dirname(fileURLToPath(import.meta.url)), '..', 'frontend', 'exchange', 'export', 'gedcom7Structures.json')

const rows = (file) =>
  readFileSync(join(folder, file), 'utf8')
    .split('\n')
    .slice(1)
    .filter((line) => line.trim() !== '')
    .map((line) => line.split('\t').map((cell) => cell.trim().replaceAll(TERMS, '')))

const substructures = {}
for (const [superType, tag, type] of rows('substructures.tsv')) (substructures[superType] ??= {})[tag] = type
const payloads = Object.fromEntries(rows('payloads.tsv').map(([type, payload]) => [type, payload ?? '']))
const sets = {}
for (const [set, value] of rows('enumerationsets.tsv')) {
  // enum-ADOP-HUSB is written HUSB, and a structure type such as INDI-RELI by its tag RELI.
  const name = value.replace(/^enum-/, '')
  ;(sets[set] ??= []).push(name.slice(name.lastIndexOf('-') + 1))
}
const enumerations = Object.fromEntries(rows('enumerations.tsv').map(([type, set]) => [type, sets[set] ?? []]))
const required = {}
for (const [superType, type, cardinality] of rows('cardinalities.tsv')) if (cardinality.startsWith('{1:')) (required[superType] ??= []).push(type)
writeFileSync(output, JSON.stringify({ substructures, payloads, enumerations, required }) + '\n')
console.log(`${output}: ${Object.keys(substructures).length} structures`)
