import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { runSteps } from '@/shell/lib/pacer'
import { IMPORT_TABLES, type ImportModel, type ImportRow } from '../import'
import { PackedTable } from '../import/packedRows'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { CORPORA } from '../testing/corpora'
import { analyseImportFileSteps } from './importPreview'

// The engine the tests run on may lack ArrayBuffer.prototype.transfer; a transfer
// through structuredClone detaches the buffer just the same, so a read of freed
// memory shows here as an empty array, as it does in the browser.
type Transferring = ArrayBuffer & { transfer?: (length?: number) => ArrayBuffer }
const prototype = ArrayBuffer.prototype as Transferring
const ownTransfer = prototype.transfer
beforeAll(() => {
  prototype.transfer ??= function (this: ArrayBuffer, length = this.byteLength) {
    return structuredClone(this, { transfer: [this] }).slice(0, length)
  }
})
afterAll(() => {
  prototype.transfer = ownTransfer
})

const exactly = (rows: readonly ImportRow[]) => rows.map((row) => Object.entries(row).map(([key, value]) => [key, Object.is(value, -0) ? '-0' : value === undefined ? 'undefined' : value]))

/** Everything the commit and the preview read of a model, its packed rows taken. */
function written(model: ImportModel) {
  return {
    rows: Object.fromEntries(IMPORT_TABLES.map((table) => [table, exactly([...model.rows[table], ...(model.packed?.[table].takeAll() ?? [])])])),
    warnings: model.warnings,
    stats: model.stats,
    accounting: model.accounting,
    unknownTags: [...model.unknownTags],
    mediaRefs: model.mediaRefs,
    referencePersonId: model.referencePersonId,
  }
}

function analysed(bytes: Uint8Array, release: boolean, packRows: boolean) {
  let id = 0
  return runSteps(analyseImportFileSteps(bytes, { now: '2024-01-01T00:00:00.000Z', newId: () => `id-${id++}`, packRows }, { release }))
}

const corpusFile = (name: string) => new Uint8Array(readFileSync(join(CORPORA, name)))

describe('memory handed back by the analysis and the commit', () => {
  const notes = manyPersonsGedcom(600).replace('0 @I0@ INDI', '0 @N1@ NOTE Een notitie\n1 CONT over twee regels\n1 CONC , en verder\n0 @I0@ INDI\n1 NOTE @N1@')
  it.each([
    ['many persons with a shared note, packed', () => new TextEncoder().encode(notes), true, 'TEST'],
    ['the 5.5.1 torture file, listed', () => corpusFile('gedcom55/TGC551.ged'), false, 'GEDitCOM 2.9.4'],
    ['an ANSEL file, packed', () => corpusFile('gedcom55/ANSEL.GED'), true, 'REGISTERED_SOURCE_NAME'],
    ['a UTF-16 file, packed', () => corpusFile('gedcom55/utf16le.ged'), true, '0'],
  ])('an analysis that frees its bytes and its parsed file gives the same model: %s', (_, bytesOf, packRows, generator) => {
    const kept = bytesOf()
    const given = bytesOf()
    const expected = analysed(kept, false, packRows)
    const { model, preview } = analysed(given, true, packRows)
    expect(given.length).toBe(0)
    expect(kept.length).toBeGreaterThan(0)
    // The header is read after the mapping, from the parsed file the analysis then frees.
    expect(preview.generator).toBe(generator)
    expect(written(model)).toEqual(written(expected.model))
  })

  it('a table taken chunk by chunk answers every row, each chunk freed once read', () => {
    const rows: ImportRow[] = Array.from({ length: 23 }, (_, i) => ({
      id: `0191a0b2-7c3e-7a11-8f00-${String(i).padStart(12, '0')}`,
      n: i,
      type: ['BIRT', 'DEAT'][i % 2],
      note: i % 5 === 0 ? null : `noot ${i} ${'ŉ'.repeat(i % 3)}`,
      ...(i % 7 === 0 ? {} : { extra: 'x' }),
    }))
    const expected = exactly(rows)
    const table = new PackedTable()
    runSteps(table.packFrom(rows.map((row) => ({ ...row })), rows.length, 5))
    expect(exactly([...table.takeChunks()].flat())).toEqual(expected)
    const again = new PackedTable()
    runSteps(again.packFrom(rows.map((row) => ({ ...row })), rows.length, 5))
    const runs = [...again.takeRuns(() => true)].flatMap((chunk) => chunk.flatMap((run) => run.rows.map((values) => Object.fromEntries(run.columns.map((key, at) => [key, values[at]])))))
    expect(runs).toEqual(rows.map((row) => Object.fromEntries(Object.entries(row).filter(([, value]) => value !== undefined))))
  })
})
