// Files another genealogy program wrote (Gramps' examples, from its Debian package),
// imported and exported again: the 7.0 file keeps to the GEDCOM 7 structures, and the
// 5.5.1 file to that version's line length.
import { describe, expect, it } from 'vitest'
import { grampsToGedcomTree } from '../convert/gramps'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { mapGedcomToRows } from '../import'
import { GRAMPS_EXAMPLES, grampsExample, grampsExampleText, grampsExamplesPresent } from '../testing/grampsExamples'
import { writeGedcom } from './exportGedcom'
import { structureTablesPresent, validateGedcom7 } from './testing/gedcom7Validator'
import { tablesOfModel } from './testing/modelTables'

const NOW = new Date('2026-03-04T05:06:07Z')

const models = {
  'sample.ged': () => mapGedcomToRows(parseGedcomLines(decodeGedcomBytes(grampsExample(GRAMPS_EXAMPLES.gedcom)).text), { now: NOW.toISOString() }),
  'example.gramps': () => mapGedcomToRows(grampsToGedcomTree(grampsExampleText(GRAMPS_EXAMPLES.example)).doc, { now: NOW.toISOString() }),
  'data.gramps': () => mapGedcomToRows(grampsToGedcomTree(grampsExampleText(GRAMPS_EXAMPLES.data)).doc, { now: NOW.toISOString() }),
}

// Gramps' example holds two thousand persons: ample time on a loaded machine.
describe.skipIf(!grampsExamplesPresent || !structureTablesPresent())('the export of files Gramps wrote', { timeout: 60_000 }, () => {
  it.each(Object.entries(models))('of %s is valid 7.0 and keeps 5.5.1 lines within 255 characters', (_name, model) => {
    const tables = tablesOfModel(model())
    expect(validateGedcom7(writeGedcom(tables, { version: '7.0', now: NOW }).text)).toEqual([])
    const long = writeGedcom(tables, { version: '5.5.1', now: NOW }).text.split('\r\n').filter((line) => line.length > 255)
    expect(long).toEqual([])
  })
})
