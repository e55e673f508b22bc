import { describe, expect, it } from 'vitest'
import { mapLines } from '../testing/mapText'
import { IMPORT_TABLES } from '.'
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
})
