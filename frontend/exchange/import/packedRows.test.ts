import { setFlagsFromString } from 'node:v8'
import { runInNewContext } from 'node:vm'
import { describe, expect, it } from 'vitest'
import { runSteps } from '@/shell/lib/pacer'
import { uuidV7 } from '@/tree/uuid'
import { analyseGedcomBytes } from '../analysis'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { emptyImportRows, IMPORT_TABLES, type ImportRow } from './importModel'
import { modelRowCount, PackedTable } from './packedRows'

setFlagsFromString('--expose-gc')
const collectGarbage = runInNewContext('gc') as () => void

/** Each row's keys in order with their values told apart as the engine does (-0 from 0, a missing value from none). */
const exactly = (rows: readonly ImportRow[]) => rows.map((row) => Object.entries(row).map(([key, value]) => [key, Object.is(value, -0) ? '-0' : value === undefined ? 'undefined' : value]))

function packedAgain(rows: ImportRow[], chunkRows: number): ImportRow[] {
  const table = new PackedTable()
  runSteps(table.packFrom(rows, rows.length, chunkRows))
  expect(rows.every((row) => row === undefined)).toBe(true)
  return table.takeAll()
}

const ids = uuidV7.many(12)

describe('packed rows', () => {
  it.each([
    ['one value in every row', Array.from({ length: 9 }, () => ({ type: 'BIRT', certainty: 3, note: null }))],
    ['few values, repeated', Array.from({ length: 40 }, (_, i) => ({ type: ['BIRT', 'DEAT', 'OCCU'][i % 3], owner: ids[i % 2] }))],
    ['as many values as a byte indexes, repeated', Array.from({ length: 1200 }, (_, i) => ({ page: `Akte ${i % 256}`, n: i % 256 }))],
    ['one value more than a byte indexes, repeated', Array.from({ length: 1200 }, (_, i) => ({ page: `Akte ${i % 257}`, n: i % 257 }))],
    ['ids, all different', ids.map((id, i) => ({ id, owner_id: ids[(i + 5) % ids.length] }))],
    ['ids repeated, one of them in capitals', Array.from({ length: 48 }, (_, i) => ({ family_id: i % 4 === 3 ? ids[3].toUpperCase() : ids[i % 4] }))],
    ['ids repeated four times each, more than one text of ids holds', uuidV7.many(1250).flatMap((id) => [id, id, id, id]).map((family_id, i) => ({ family_id, i }))],
    ['ids repeated once too seldom to be listed', uuidV7.many(1251).flatMap((id) => [id, id, id, id]).slice(0, 5000).map((family_id) => ({ family_id }))],
    ['repeated values of every kind', Array.from({ length: 64 }, (_, i) => ({ v: [ids[0], 'Akte', 'Łukasz', 3, -0, 0, 2.5, null, undefined, true][i % 10] }))],
    ['repeated texts, some beyond Latin-1', Array.from({ length: 40 }, (_, i) => ({ name: ['Zoë', 'Łukasz', '', 'Jan', null][i % 5] }))],
    ['ids beside texts that only look like them', ids.map((id, i) => ({ id: i === 7 ? id.toUpperCase() : i === 3 ? `${id.slice(0, 35)}g` : id }))],
    ['ids beside one with a letter beyond ASCII', ids.map((id, i) => ({ id: i === 5 ? `${id.slice(0, 35)}é` : id }))],
    ['ids beside one without its dashes', ids.map((id, i) => ({ id: i === 2 ? `${id.replaceAll('-', '')}abcd` : id }))],
    ['more ids than one text of ids holds', uuidV7.many(2 * 1024 + 5).map((id, i) => ({ id, i }))],
    ['ids beside nulls', ids.map((id, i) => ({ place_id: i % 4 === 0 ? null : id }))],
    ['whole numbers, each side of 32 bits', [0, -1, 2 ** 31 - 1, -(2 ** 31), 2 ** 31, -(2 ** 31) - 1, 2 ** 53, 7, 8, 9].map((n) => ({ n }))],
    ['fractions, -0 and numbers beside texts', [0.5, -0, 0, 1, '1', null, 2.25, -0, 3, 'x'].map((n) => ({ n }))],
    ['-0 beside 0, repeated', Array.from({ length: 24 }, (_, i) => ({ n: [0, -0, -0, 0][i % 4], m: i % 8 < 4 ? -0 : 0 }))],
    ['texts, all different', Array.from({ length: 10 }, (_, i) => ({ page: `Akte ${i}`, text: `ë ${'€'.repeat(i)}\n${i}` }))],
    ['texts with letters beyond Latin-1 beside ones without', Array.from({ length: 12 }, (_, i) => ({ name: [`Jan ${i}`, 'Łukasz', 'Zoë ÿ', '😀', null, undefined][i % 6] }))],
    ['a text beyond Latin-1 first and last, one letter each', Array.from({ length: 9 }, (_, i) => ({ name: i === 0 ? 'ł' : i === 8 ? `Ā${i}` : `n${i}` }))],
    ['texts with letters the Latin-1 decoder reads otherwise', Array.from({ length: 10 }, (_, i) => ({ text: i % 3 === 0 ? `a\u0080b\u009f${i}` : i === 4 ? `Ł${i}` : `t${i}\u00a0\u00ff` }))],
    ['texts beside nulls, missing values and empty texts', Array.from({ length: 12 }, (_, i) => ({ page: [`Akte ${i}`, null, '', undefined][i % 4], text: i === 11 ? null : `r${i}` }))],
    ['texts beside a number and a truth value', Array.from({ length: 10 }, (_, i) => ({ a: i === 4 ? 4 : `t${i}`, b: i === 9 ? true : `u${i}` }))],
    ['texts that are empty or missing only', Array.from({ length: 10 }, (_, i) => ({ a: i < 5 ? '' : undefined, b: i % 2 ? '' : null }))],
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
    const table = new PackedTable()
    runSteps(table.packFrom(Array.from({ length: 7 }, (_, i) => ({ i })), 7, 3))
    expect(table.length).toBe(7)
    expect([...table.takeChunks()].map((chunk) => chunk.map((row) => row.i))).toEqual([[0, 1, 2], [3, 4, 5], [6]])
    expect(table.length).toBe(0)
    expect(table.takeAll()).toEqual([])
  })

  it.each([
    ['many persons', manyPersonsGedcom(3000)],
    [
      'associations that look up facts made long before',
      manyPersonsGedcom(3000).replace('0 @I0@ INDI', '0 @A1@ INDI\n1 BAPM\n2 DATE 1801\n1 ASSO @I2@\n2 RELA baptize\n1 _ASSO @F0@\n2 RELA getuige\n0 @I0@ INDI'),
    ],
  ])('packs the rows of a mapping as they are made, every row as mapped and counted alike: %s', (_, text) => {
    const analysed = (packRows: boolean) => {
      let id = 0
      return analyseGedcomBytes(new TextEncoder().encode(text), { now: '2024-01-01T00:00:00.000Z', newId: () => `id-${id++}`, packRows }).model
    }
    const listed = analysed(false)
    const packed = analysed(true)
    expect(IMPORT_TABLES.every((table) => packed.rows[table].length === 0)).toBe(true)
    expect(packed.stats).toEqual(listed.stats)
    expect(modelRowCount(packed)).toBe(modelRowCount(listed))
    expect(Object.fromEntries(IMPORT_TABLES.map((table) => [table, exactly(packed.packed![table].takeAll())]))).toEqual(
      Object.fromEntries(IMPORT_TABLES.map((table) => [table, exactly(listed.rows[table])])),
    )
  }, 60_000)

  it('holds the rows of a large file in well under half the memory of the rows themselves', () => {
    const heap = () => {
      collectGarbage()
      collectGarbage()
      return process.memoryUsage().heapUsed
    }
    const bytes = new TextEncoder().encode(manyPersonsGedcom(20_000))
    const before = heap()
    const listed = analyseGedcomBytes(bytes).model
    const rowsHeld = heap() - before
    listed.rows = emptyImportRows()
    const atPacking = heap()
    const packed = analyseGedcomBytes(bytes, { packRows: true }).model
    const packedHeld = heap() - atPacking
    expect(modelRowCount(packed)).toBe(modelRowCount(analyseGedcomBytes(bytes).model))
    expect(packedHeld).toBeLessThan(rowsHeld * 0.4)
  }, 60_000)
})
