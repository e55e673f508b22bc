import { expect, it } from 'vitest'
import { parseGedcomLines, type GedcomDocument } from '../gedcom'
import { numberedIds, TEST_NOW } from '../testing/mapText'
import { ImportContext } from './importContext'
import { mapMediaRecords } from './media'
import { mapSourceRecords } from './sourceRecords'
import { accountLines, sweepRecords, sweepResidue } from './sweeps'
import type { Steps } from '@/shell/lib/pacer'

/** How often the steps pause before their end. */
function pauses(steps: Steps<unknown>): number {
  let count = 0
  while (!steps.next().done) count++
  return count
}

const RECORDS = 12_000

/** Sources, media and unknown records, 12,000 of each, each with a line below it: 72,000 nodes. */
function manyRecords(): GedcomDocument {
  const lines = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1']
  for (let i = 0; i < RECORDS; i++) {
    lines.push(`0 @S${i}@ SOUR`, `1 TITL Bron ${i}`, `0 @M${i}@ OBJE`, `1 FILE foto${i}.jpg`, `0 @X${i}@ _LOG`, `1 _TEXT ${i}`)
  }
  lines.push('0 TRLR')
  return parseGedcomLines(lines.join('\n'))
}

// Each pass over every record or node of a large file gives the page turns along the way.
it.each([
  ['the source records', (context: ImportContext, document: GedcomDocument) => mapSourceRecords(context, document.records, (record) => record.xrefId)],
  ['the media records', (context: ImportContext, document: GedcomDocument) => mapMediaRecords(context, document.records)],
  ['the records nothing used', (context: ImportContext, document: GedcomDocument) => sweepRecords(context, document.records)],
  ['the lines nothing read', (context: ImportContext, document: GedcomDocument) => sweepResidue(context, document)],
  ['the line accounting', (_context: ImportContext, document: GedcomDocument) => accountLines(document)],
])('the pass over %s pauses along the way', (_name, pass) => {
  const document = manyRecords()
  const context = new ImportContext({ now: TEST_NOW, newId: numberedIds() })
  for (const record of document.records) if (record.tag === 'SOUR') context.owns(record, 'source', context.newId())
  // Records pause every 256, nodes every 65,536: even a pass over the nodes of this file pauses.
  expect(pauses(pass(context, document))).toBeGreaterThan(0)
})
