import { describe, expect, it, vi } from 'vitest'
import { runSteps, type Steps } from '@/shell/lib/pacer'
import { mapLines } from '../testing/mapText'
import { IMPORT_TABLES } from '.'
import { PACKED_CHUNK_ROWS, PackedTable } from './packedRows'
import { RowTables } from './rowTables'

const HEAD = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1']

/** The places of a list that hold nothing: a list made longer than its rows and not cut. */
const emptySlots = (list: unknown[]) => list.length - Object.keys(list).length

describe('row tables', () => {
  it.each([
    ['more rows than expected', 1, 3],
    ['fewer rows than expected', 5, 2],
    ['no rows where some were expected', 4, 0],
    ['rows where none were expected', 0, 2],
  ])('hold exactly the rows added with %s', (_case, expected, added) => {
    const tables = new RowTables({ facts: expected })
    const rows = Array.from({ length: added }, (_, index) => ({ id: `f${index}` }))
    for (const row of rows) tables.add('facts', row)
    expect(tables.count('facts')).toBe(added)
    const facts = tables.finished().facts
    expect(facts).toEqual(rows)
    expect(emptySlots(facts)).toBe(0)
  })

  it('come out of a mapping whose tags count too many and too few rows with no empty places', () => {
    // TITL and EVEN of a source and NAME of a repository count as facts and names but
    // make none; an association makes a baptism that no tag counted.
    const model = mapLines(
      ...HEAD,
      '0 @S1@ SOUR',
      '1 TITL Doopboek',
      '1 DATA',
      '2 EVEN BIRT',
      '0 @R1@ REPO',
      '1 NAME Archief',
      '0 @N1@ NOTE Gedeeld',
      '0 @I1@ INDI',
      '1 NOTE @N1@',
      '1 ASSO @I2@',
      '2 RELA baptize',
      '0 @I2@ INDI',
      '0 TRLR',
    )
    for (const table of IMPORT_TABLES) expect(emptySlots(model.rows[table]), table).toBe(0)
    expect(model.rows.facts.map((fact) => fact.type)).toEqual(['CHR'])
    expect(model.rows.names).toEqual([])
    expect(model.rows.notes.map((note) => note.text)).toEqual(['Gedeeld'])
    expect(model.stats).toMatchObject({ persons: 2, facts: 1, notes: 1, sources: 1 })
  })

  it('pack the chunks of tables that fill together one a step, between the steps, in the same chunks', () => {
    const [STEPS, ROWS_PER_STEP] = [40, 1700]
    const fullChunks = Math.floor((STEPS * ROWS_PER_STEP) / PACKED_CHUNK_ROWS)
    const tables = new RowTables({}, true)
    const appended = vi.spyOn(PackedTable.prototype, 'append')
    // Each row is changed until it is a chunk behind the latest, as the mapping may do.
    const made: Record<'persons' | 'names' | 'notes', { n: number; last: number }[]> = { persons: [], names: [], notes: [] }
    const eachTable = () => Object.entries(made) as [keyof typeof made, (typeof made)['persons']][]
    function* mapping(): Steps<void> {
      for (let step = 0; step < STEPS; step++) {
        for (let row = 0; row < ROWS_PER_STEP; row++) {
          for (const [table, rows] of eachTable()) {
            const stillOpen = rows[rows.length - PACKED_CHUNK_ROWS + 1]
            if (stillOpen) stillOpen.last = 1
            const added = { n: rows.length, last: 0 }
            rows.push(added)
            tables.add(table, added)
          }
        }
        yield
      }
    }
    const chunksPerStep: number[] = []
    for (const steps = tables.packedBetween(mapping()); !steps.next().done; ) {
      chunksPerStep.push(appended.mock.calls.length)
      appended.mockClear()
    }
    appended.mockRestore()
    expect(chunksPerStep.length).toBeGreaterThan(STEPS)
    expect(Math.max(...chunksPerStep)).toBe(1)
    const packed = runSteps(tables.packedSteps())
    for (const [table, rows] of eachTable()) {
      const chunks = [...packed[table].takeChunks()]
      expect(chunks.map((chunk) => chunk.length)).toEqual([...Array(fullChunks).fill(PACKED_CHUNK_ROWS), STEPS * ROWS_PER_STEP - fullChunks * PACKED_CHUNK_ROWS])
      expect(chunks.flat().map((row) => row.n)).toEqual(rows.map((row) => row.n))
      // No row was packed before its last change.
      expect(chunks.flat().slice(0, -PACKED_CHUNK_ROWS).every((row) => row.last === 1)).toBe(true)
    }
  })
})
