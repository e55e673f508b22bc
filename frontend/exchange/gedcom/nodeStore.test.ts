import { describe, expect, it } from 'vitest'
import { uuidV7 } from '@/tree/uuid'
import { documentFromNodes, nodeSpec } from './nodeSpecs'
import { parseGedcomLines } from './parseGedcomLines'

const file = ['0 HEAD', '0 @I1@ INDI', '1 NAME Jan /Jansen/', '1 BIRT', '2 DATE 1900', '0 TRLR', ''].join('\n')

describe('the rows noted on nodes', () => {
  const id = uuidV7()
  it.each([
    ['a record id', id],
    ['an id in upper case, which would not come back the same as bytes', id.toUpperCase()],
    ['an id of the right length that is no UUID', 'x'.repeat(36)],
    ['an id with a letter beyond ASCII where a digit belongs', `${id.slice(0, 35)}\u0663`],
    ['a short id', 'tree'],
    ['no id at all', ''],
  ])('give back %s as it was noted', (_, noted) => {
    const { nodes } = parseGedcomLines(file)
    nodes.setOwner(2, 'name', noted)
    expect([nodes.ownerTypeOf(2), nodes.ownerIdOf(2)]).toEqual(['name', noted])
    expect([nodes.ownerTypeOf(3), nodes.ownerIdOf(3)]).toEqual([null, null])
  })

  it('keep the latest row of a node noted again, whatever the kinds of ids, and the rows of other nodes as they were', () => {
    const { nodes } = parseGedcomLines(file)
    const [first, second, third, other] = uuidV7.many(4)
    nodes.setOwner(1, 'person', other)
    for (const noted of [first, 'not an id', second, 'again not one', third]) {
      nodes.setOwner(3, 'fact', noted)
      // Read in between, so that an id read before is not given again for the new one.
      expect([nodes.ownerIdOf(3), nodes.ownerIdOf(1)]).toEqual([noted, other])
    }
  })

  it('keep the ids of many nodes apart', () => {
    const lines = ['0 HEAD', ...Array.from({ length: 500 }, (_, i) => `0 @I${i}@ INDI`), '0 TRLR', '']
    const { nodes } = parseGedcomLines(lines.join('\n'))
    const ids = uuidV7.many(500)
    ids.forEach((noted, i) => nodes.setOwner(i + 1, 'person', noted))
    expect(ids.map((_, i) => nodes.ownerIdOf(i + 1))).toEqual(ids)
  })
})

describe('the ids noted on many nodes', () => {
  it('keep apart ids on each side of where one block of them ends and the next begins', () => {
    const count = (1 << 16) + 3
    const lines = ['0 HEAD', ...Array.from({ length: count }, (_, i) => `0 @I${i}@ INDI`), '0 TRLR', '']
    const { nodes } = parseGedcomLines(lines.join('\n'))
    const ids = uuidV7.many(count)
    ids.forEach((noted, i) => nodes.setOwner(i + 1, 'person', noted))
    const around = [0, (1 << 16) - 1, 1 << 16, count - 1]
    expect(around.map((i) => nodes.ownerIdOf(i + 1))).toEqual(around.map((i) => ids[i]))
    expect(ids.every((noted, i) => nodes.ownerIdOf(i + 1) === noted)).toBe(true)
  })
})

describe('the records of a store', () => {
  it.each([
    ['a parsed file', () => parseGedcomLines(file)],
    ['a converted tree', () => documentFromNodes([nodeSpec('HEAD'), { ...nodeSpec('INDI', null, [nodeSpec('NAME', 'Jan /Jansen/')]), xref: 'I1' }, nodeSpec('TRLR')])],
  ])('are the level 0 nodes in file order, each with its xref with and without at-signs: %s', (_, read) => {
    const document = read()
    const list = document.nodes.recordList()
    const records = Array.from({ length: list.length }, (_, at) => list.at(at)!)
    expect(records.map((record) => [record.tag, record.hasXref, record.xref, record.xrefId])).toEqual([
      ['HEAD', false, null, null],
      ['INDI', true, '@I1@', 'I1'],
      ['TRLR', false, null, null],
    ])
    expect(list.at(records.length)).toBeUndefined()
    expect(document.records.map((record) => record.index)).toEqual(records.map((record) => record.index))
    expect(document.head).toBe(document.records[0])
  })

  it('give a parsed xref back as written, letters beyond ASCII and beyond Latin-1 among them', () => {
    const { nodes } = parseGedcomLines(['0 HEAD', '0 @Zoë@ INDI', '0 @Łukasz@ INDI', '0 @I1@ INDI', '0 TRLR', ''].join('\n'))
    expect([1, 2, 3].map((index) => [nodes.xref(index), nodes.xrefId(index)])).toEqual([
      ['@Zoë@', 'Zoë'],
      ['@Łukasz@', 'Łukasz'],
      ['@I1@', 'I1'],
    ])
  })

  it('give a converted xref back as the converter made it, with and without at-signs', () => {
    const converted = documentFromNodes([{ ...nodeSpec('INDI'), xref: 'a b@c' }]).nodes
    expect([converted.xref(0), converted.xrefId(0)]).toEqual(['@a_b_c@', 'a_b_c'])
  })
})

describe('values joined from several lines', () => {
  const note = (lines: string[]) => parseGedcomLines(['0 HEAD', '0 @N1@ NOTE eerste', ...lines, '0 TRLR', ''].join('\n'))
  it.each([
    ['lines of plain letters', ['1 CONT tweede', '1 CONC  regel'], 'eerste\ntweede regel'],
    ['letters of Latin-1 beyond ASCII', ['1 CONT Zoë ÿ é'], 'eerste\nZoë ÿ é'],
    ['a letter beyond Latin-1 in the last line', ['1 CONC  Łukasz'], 'eerste Łukasz'],
    ['a letter beyond Latin-1 that takes two code units', ['1 CONT 😀', '1 CONC x'], 'eerste\n😀x'],
    ['empty lines', ['1 CONT', '1 CONC', '1 CONT'], 'eerste\n\n'],
  ])('come back whole: %s', (_, lines, joined) => {
    const { nodes } = note(lines)
    expect([nodes.value(1), nodes.value(1)]).toEqual([joined, joined])
    expect(nodes.lineCount(1)).toBe(1 + lines.length)
  })

  it('keep each value apart when a value is continued again after a value below it was joined', () => {
    const { nodes } = note(['1 CONT a', '1 SOUR @S1@', '2 PAGE p', '3 CONT q', '1 CONT b'])
    expect([nodes.value(1), nodes.value(3)]).toEqual(['eerste\na\nb', 'p\nq'])
  })

  it('keep a converted value of several lines and the line it stands for', () => {
    const { nodes } = documentFromNodes([nodeSpec('HEAD'), nodeSpec('NOTE', 'één\ntwee Ł'), nodeSpec('NOTE', 'drie\nvier'), nodeSpec('TRLR')])
    expect([nodes.value(1), nodes.value(2), nodes.lineOf(2)]).toEqual(['één\ntwee Ł', 'drie\nvier', 4])
  })
})
