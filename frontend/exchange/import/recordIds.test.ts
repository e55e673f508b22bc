import { describe, expect, it } from 'vitest'
import { uuidV7 } from '@/tree/uuid'
import { RecordIds } from './recordIds'

describe('RecordIds', () => {
  // Far more records than the table starts with, so it grows several times; a few
  // xrefs differ only in the order of their characters, some only in their last,
  // some hold letters of Latin-1 beyond ASCII or letters beyond Latin-1.
  const xrefs = [...Array.from({ length: 500 }, (_, i) => `I${i}`), 'AB', 'BA', 'I1 ', '', 'Zoë', 'Zoëx', 'Łukasz', 'Łukasz2', 'ŁukasŁ']

  it.each([
    ['told how many to expect', xrefs.length],
    ['not told', 0],
  ])('finds every record by its xref, in place in a longer text too, when %s', (_told, expected) => {
    const ids = new RecordIds(expected)
    for (const xref of xrefs) expect(ids.add(xref, `id-${xref}`)).toBe(true)
    const text = xrefs.map((xref) => `1 CHIL @${xref}@`).join('\n')
    let at = 0
    for (const [number, xref] of xrefs.entries()) {
      const start = text.indexOf('@', at) + 1
      at = start + xref.length + 1
      expect([ids.numberIn(text, start, start + xref.length), ids.numberOf(xref), ids.idOf(xref)]).toEqual([number, number, `id-${xref}`])
    }
    expect([ids.numberOf('I500'), ids.numberOf('I'), ids.idOf('ab'), ids.numberOf('Zo'), ids.numberOf('Łukas'), ids.numberOf('Lukasz')]).toEqual([-1, -1, undefined, -1, -1, -1])
  })

  it('leads pointers to the first record of an xref, and numbers a later one all the same', () => {
    const ids = new RecordIds()
    expect([ids.add('I1', 'first'), ids.add('I2', 'other'), ids.add('I1', 'second')]).toEqual([true, true, false])
    expect([ids.idOf('I1'), ids.idAt(2), ids.count]).toEqual(['first', 'second', 3])
  })

  it('gives back each id as it was given, ids of a UUID\'s shape and others alike', () => {
    const uuids = uuidV7.many(70)
    const given = uuids.map((id, i) => (i === 3 ? id.toUpperCase() : i === 9 ? `${id.slice(0, 35)}g` : i === 20 ? id.replaceAll('-', '') : i === 31 ? `x${i}` : id))
    const ids = new RecordIds(4)
    given.forEach((id, i) => ids.add(`I${i}`, id))
    expect(given.map((_, i) => ids.idAt(i))).toEqual(given)
    expect([ids.idOf('I3'), ids.idOf('I31'), ids.idOf('I69'), ids.count]).toEqual([given[3], 'x31', given[69], 70])
  })
})
