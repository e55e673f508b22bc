import { setFlagsFromString } from 'node:v8'
import { runInNewContext } from 'node:vm'
import { describe, expect, it } from 'vitest'
import { runSteps } from '@/shell/lib/pacer'
import { uuidV7 } from '@/tree/uuid'
import { analyseGedcomBytes } from '../analysis'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { IMPORT_TABLES, type ImportRow } from './importModel'
import { modelRowCount, packModelRows, PackedTable } from './packedRows'

setFlagsFromString('--expose-gc')
const collectGarbage = runInNewContext('gc') as () => void

/** Each row's keys in order with their values told apart as the engine does (-0 from 0, a missing value from none). */
const exactly = (rows: readonly ImportRow[]) => rows.map((row) => Object.entries(row).map(([key, value]) => [key, Object.is(value, -0) ? '-0' : value === undefined ? 'undefined' : value]))

function packedAgain(rows: ImportRow[], chunkRows: number): ImportRow[] {
  const table = runSteps(PackedTable.pack(rows, chunkRows))
  expect(rows).toHaveLength(0)
  return table.takeAll()
}

const ids = uuidV7.many(12)

describe('packed rows', () => {
  it.each([
    ['one value in every row', Array.from({ length: 9 }, () => ({ type: 'BIRT', certainty: 3, note: null }))],
    ['few values, repeated', Array.from({ length: 40 }, (_, i) => ({ type: ['BIRT', 'DEAT', 'OCCU'][i % 3], owner: ids[i % 2] }))],
    ['ids, all different', ids.map((id, i) => ({ id, owner_id: ids[(i + 5) % ids.length] }))],
    ['ids beside texts that only look like them', ids.map((id, i) => ({ id: i === 7 ? id.toUpperCase() : i === 3 ? `${id.slice(0, 35)}g` : id }))],
    ['ids beside nulls', ids.map((id, i) => ({ place_id: i % 4 === 0 ? null : id }))],
    ['whole numbers, each side of 32 bits', [0, -1, 2 ** 31 - 1, -(2 ** 31), 2 ** 31, -(2 ** 31) - 1, 2 ** 53, 7, 8, 9].map((n) => ({ n }))],
    ['fractions, -0 and numbers beside texts', [0.5, -0, 0, 1, '1', null, 2.25, -0, 3, 'x'].map((n) => ({ n }))],
    ['-0 beside 0, repeated', Array.from({ length: 24 }, (_, i) => ({ n: [0, -0, -0, 0][i % 4], m: i % 8 < 4 ? -0 : 0 }))],
    ['texts, all different', Array.from({ length: 10 }, (_, i) => ({ page: `Akte ${i}`, text: `ë ${'€'.repeat(i)}\n${i}` }))],
    [
      'rows of different keys, in different orders, some without a value',
      [
        { id: ids[0], a: 1, b: 'x' },
        { b: 'y', id: ids[1], a: 2 },
        { id: ids[2], a: 3 },
        { id: ids[3], a: undefined, b: 'z' },
        { id: ids[4], a: 5, b: 'x' },
        { id: ids[5], c: null },
        { id: ids[6], a: 7, b: 'x' },
      ],
    ],
  ] as [string, ImportRow[]][])('gives back the same rows: %s', (_, rows) => {
    const expected = exactly(rows)
    for (const chunkRows of [1, 3, 5000]) expect(exactly(packedAgain(rows.map((row) => ({ ...row })), chunkRows))).toEqual(expected)
  })

  it('gives the rows back a chunk at a time, each chunk once, and is empty after', () => {
    const table = runSteps(PackedTable.pack(Array.from({ length: 7 }, (_, i) => ({ i })), 3))
    expect(table.length).toBe(7)
    expect([...table.takeChunks()].map((chunk) => chunk.map((row) => row.i))).toEqual([[0, 1, 2], [3, 4, 5], [6]])
    expect(table.length).toBe(0)
    expect(table.takeAll()).toEqual([])
  })

  it('packs a model whole: every row of every table comes back as analysed, and the model counts them still', () => {
    const { model } = analyseGedcomBytes(new TextEncoder().encode(manyPersonsGedcom(30)))
    const expected = Object.fromEntries(IMPORT_TABLES.map((table) => [table, exactly(model.rows[table])]))
    const count = modelRowCount(model)
    runSteps(packModelRows(model))
    expect(IMPORT_TABLES.every((table) => model.rows[table].length === 0)).toBe(true)
    expect(modelRowCount(model)).toBe(count)
    expect(Object.fromEntries(IMPORT_TABLES.map((table) => [table, exactly(model.packed![table].takeAll())]))).toEqual(expected)
  })

  it('holds the rows of a large file in well under half the memory of the rows themselves', () => {
    const heap = () => {
      collectGarbage()
      collectGarbage()
      return process.memoryUsage().heapUsed
    }
    const { model } = analyseGedcomBytes(new TextEncoder().encode(manyPersonsGedcom(20_000)))
    const withRows = heap()
    runSteps(packModelRows(model))
    const packed = heap()
    for (const table of IMPORT_TABLES) model.packed![table].takeAll()
    const rowsHeld = withRows - heap()
    const packedHeld = packed - heap()
    expect(packedHeld).toBeLessThan(rowsHeld * 0.4)
  }, 60_000)
})
