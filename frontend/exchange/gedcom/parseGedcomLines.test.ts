import { describe, expect, it } from 'vitest'
import {
  documentFromNodes,
  gedcomDateTimeToIso,
  isoDateToGedcom,
  MAX_LEVEL,
  MAX_LINE_LENGTH,
  NodeStore,
  nodeSpec,
  parseGedcomLines,
  serializeGedcomNode,
  type GedcomNode,
} from '.'

const lines = (...text: string[]) => text.join('\n')

/** The shape of a node tree without marks, for comparing trees. */
function shape(node: GedcomNode): unknown {
  return [node.level, node.xref, node.tag, node.value, node.lines, node.children.map(shape)]
}

describe('parseGedcomLines', () => {
  it('reads xrefs, tags and values as written', () => {
    const doc = parseGedcomLines(lines('0 HEAD', '0 @I1@ INDI', '1 name Jan  /Dam/', '1 DEAT ', '1 BURI', '1 NOTE @@home', '2 CONC @@x'))
    const [, person] = doc.records
    expect(person.xref).toBe('@I1@')
    expect(person.tag).toBe('INDI')
    expect(person.children.map((c) => [c.tag, c.value])).toEqual([
      ['NAME', 'Jan  /Dam/'],
      ['DEAT', ''],
      ['BURI', ''],
      ['NOTE', '@home@@x'],
    ])
  })

  it('keeps further leading spaces in the value', () => {
    expect(parseGedcomLines('0 NOTE  two').records[0].value).toBe(' two')
  })

  it('tells apart tags that differ in one character, short and long, in any case', () => {
    // Two long tags whose packed characters are the same, so only their texts tell them apart,
    // and many tags, so the tag table grows.
    const tags = ['BIRT', 'BIRTH', 'BIRT1', '_SORCJQERRS', '_SORVVTB3_F', '_SORTPARTNER', '_ALDFAER_TIME', '_ALDFAER_TIMX']
    for (let i = 0; i < 300; i++) tags.push(`_T${i}`, `_LONGER_TAG_${i}_END`)
    const doc = parseGedcomLines(lines('0 @I1@ INDI', ...tags.map((tag) => `1 ${tag} ${tag}`), '1 birt lower'))
    expect(doc.records[0].children.map((child) => child.tag)).toEqual([...tags, 'BIRT'])
    expect(doc.records[0].children.every((child) => child.tag === child.value.toUpperCase() || child.value === 'lower')).toBe(true)
  })

  it('joins CONT and CONC into the value they continue', () => {
    const doc = parseGedcomLines(lines('0 @N1@ NOTE a', '1 CONT b', '1 CONC c', '1 CONT'))
    expect(doc.records[0].value).toBe('a\nbc\n')
    expect(doc.records[0].lines).toBe(4)
  })

  it('joins a continuation that comes back to a value after a line below it', () => {
    const doc = parseGedcomLines(lines('0 @N1@ NOTE a', '1 CONT b', '1 _X y', '2 CONC z', '1 CONT c', '0 @N2@ NOTE d', '1 CONC e'))
    const [first, second] = doc.records
    expect([first.value, first.lines, first.children[0].value, second.value]).toEqual(['a\nb\nc', 3, 'yz', 'de'])
  })

  it('gives the same tree for every kind of line end and a missing last one', () => {
    const body = ['0 HEAD', '1 GEDC', '2 VERS 5.5.1', '0 @I1@ INDI', '1 NOTE a', '2 CONT b', '0 TRLR']
    const trees = [body.join('\r\n') + '\r\n', body.join('\r'), body.join('\n') + '\n', body.join('\n')].map((text) =>
      parseGedcomLines(text).records.map(shape),
    )
    for (const tree of trees) expect(tree).toEqual(trees[0])
  })

  it('skips blank lines but counts them for line numbers', () => {
    const doc = parseGedcomLines(lines('0 HEAD', '', '   ', '0 TRLR'))
    expect(doc.totalLines).toBe(2)
    expect(doc.records[1].line).toBe(4)
  })

  it('refuses level jumps and what hangs below them', () => {
    const doc = parseGedcomLines(lines('0 @I1@ INDI', '1 BIRT', '3 DATE 1900', '4 TIME 10:00', '5 CONT x', '2 PLAC Leiden'))
    expect(doc.malformed.map((m) => [m.line, m.reason])).toEqual([
      [3, 'level-jump'],
      [4, 'level-jump'],
      [5, 'level-jump'],
    ])
    const birth = doc.records[0].children[0]
    expect(birth.children.map((c) => c.tag)).toEqual(['PLAC'])
    expect(birth.value).toBe('')
  })

  it.each([
    ['a tab before the value', '1 NOTE\tx'],
    ['an at-sign inside an identifier', '0 @I@1@ INDI'],
    ['no level', 'NOTE x'],
  ])('lists a line with %s as malformed', (_name, line) => {
    const doc = parseGedcomLines(lines('0 HEAD', line))
    expect(doc.malformed).toEqual([{ line: 2, text: line, reason: 'malformed' }])
    expect(doc.totalLines).toBe(2)
  })

  it('reads a hundred levels and refuses what lies deeper than the bound', () => {
    const deep = Array.from({ length: MAX_LEVEL + 3 }, (_, level) => `${level} _CUST x`)
    const doc = parseGedcomLines(deep.join('\n'))
    let node = doc.records[0]
    for (let level = 1; level <= 100; level++) node = node.children[0]
    expect(node.level).toBe(100)
    expect(doc.malformed.map((m) => m.reason)).toEqual(['too-deep', 'too-deep'])
  })

  it('refuses an overlong line with its continuations', () => {
    const long = '1 NOTE ' + 'x'.repeat(MAX_LINE_LENGTH)
    const doc = parseGedcomLines(lines('0 @I1@ INDI', '1 NOTE a', long, '2 CONC y', '1 SEX M'))
    expect(doc.malformed.map((m) => [m.line, m.reason, m.text.length])).toEqual([
      [3, 'too-long', 80],
      [4, 'level-jump', 8],
    ])
    expect(doc.records[0].children.map((c) => [c.tag, c.value])).toEqual([
      ['NOTE', 'a'],
      ['SEX', 'M'],
    ])
  })

  it.each([
    ['5.5.5', '5.5'],
    ['7.0.14', '7.0'],
    ['5.5.1', '5.5.1'],
    ['4.0', 'unknown'],
  ])('reads version %s as %s', (vers, version) => {
    expect(parseGedcomLines(lines('0 HEAD', '1 GEDC', `2 VERS ${vers}`)).version).toBe(version)
  })

  it('reads no version without GEDC', () => {
    expect(parseGedcomLines('0 HEAD').version).toBe('unknown')
  })
})

describe('the node store of a parsed file', () => {
  it('finds the xref of every node that has one, records and lines below them', () => {
    const doc = parseGedcomLines(lines('0 HEAD', '0 @I1@ INDI', '1 @N1@ NOTE a', '1 NAME Jan', '0 @I2@ INDI', '0 TRLR'))
    const [head, first, second, trailer] = doc.records
    expect([head.xref, first.xref, second.xref, trailer.xref]).toEqual([null, '@I1@', '@I2@', null])
    expect(first.children.map((child) => child.xref)).toEqual(['@N1@', null])
    expect(second.xrefId).toBe('I2')
    expect(first.xref).toBe('@I1@')
  })

  it('counts the lines of a value joined from more continuations than a byte holds', () => {
    const continuations = Array.from({ length: 300 }, (_, i) => `1 CONT ${i}`)
    const doc = parseGedcomLines(lines('0 @N1@ NOTE a', ...continuations, '0 TRLR'))
    expect(doc.records[0].lines).toBe(301)
    expect(doc.records[1].line).toBe(302)
  })

  // Each new tag costs a little; ample time for tens of thousands on a loaded machine.
  it('keeps tags apart when a file has more of them than the narrow tag array holds', { timeout: 30_000 }, () => {
    const tags = Array.from({ length: 70_000 }, (_, i) => `_T${i}`)
    const doc = parseGedcomLines(lines('0 @I1@ INDI', ...tags.map((tag) => `1 ${tag}`)))
    const read = doc.records[0].children.map((child) => child.tag)
    expect(read).toHaveLength(tags.length)
    expect(read.every((tag, i) => tag === tags[i])).toBe(true)
  })
})

describe('serializeGedcomNode', () => {
  it('writes a subtree from level 0 with its value lines as CONT', () => {
    const doc = parseGedcomLines(lines('0 @I1@ INDI', '1 BIRT', '2 NOTE a', '3 CONT b', '3 _X y'))
    const note = doc.records[0].children[0].children[0]
    expect(serializeGedcomNode(note)).toEqual(['0 NOTE a', '1 CONT b', '1 _X y'])
    expect(serializeGedcomNode(doc.records[0])).toEqual(['0 @I1@ INDI', '1 BIRT', '2 NOTE a', '3 CONT b', '3 _X y'])
  })

  it('writes a deep subtree without recursion', () => {
    const depth = 100_000
    // A chain of nodes, each the only child of the one before.
    const nodes = new NodeStore()
    for (let level = 0; level < depth; level++) nodes.add(level, null, nodes.tagIndex('_X'), 0)
    expect(serializeGedcomNode(nodes.node(0))).toHaveLength(depth)
  })
})

describe('small conversions', () => {
  it.each([
    ['3 jan 2020', '9:05', '2020-01-03T09:05:00.000Z'],
    ['3 JAN 2020', '10:15:30.25', '2020-01-03T10:15:30.000Z'],
    ['3 JAN 2020', 'noon', '2020-01-03T00:00:00.000Z'],
    ['JAN 2020', undefined, null],
    ['3 XYZ 2020', undefined, null],
  ])('gedcomDateTimeToIso(%s, %s)', (date, time, expected) => {
    expect(gedcomDateTimeToIso(date, time)).toBe(expected)
  })

  it.each([
    ['1850-03-07', '7 MAR 1850'],
    ['1850-03', 'MAR 1850'],
    ['1850', '1850'],
    ['1850-00-00', '1850'],
    ['-0044', null],
    ['1850-00-07', null],
    ['1850-13', null],
    ['0000', null],
    ['18500', null],
  ])('isoDateToGedcom(%s)', (iso, expected) => {
    expect(isoDateToGedcom(iso)).toBe(expected)
  })

  it('numbers converted nodes as if written out and skips empty children', () => {
    const doc = documentFromNodes([
      nodeSpec('HEAD'),
      { ...nodeSpec('INDI', null, [nodeSpec('NOTE', 'a\nb'), false, null, '', nodeSpec('SEX', 'M')]), xref: 'I 1' },
      nodeSpec('TRLR'),
    ])
    const person = doc.records[1]
    expect(person.xref).toBe('@I_1@')
    expect(person.children.map((c) => [c.tag, c.level, c.line, c.lines])).toEqual([
      ['NOTE', 1, 3, 2],
      ['SEX', 1, 5, 1],
    ])
    expect(doc.totalLines).toBe(6)
    expect(doc.head).toBe(doc.records[0])
  })

  it('keeps converted values of several lines whole, whatever their line breaks', () => {
    const values = ['a\r\nb', '\n', '\r', 'x\ry', 'plain', '']
    const doc = documentFromNodes([nodeSpec('HEAD', null, values.map((value) => nodeSpec('NOTE', value))), nodeSpec('TRLR')])
    expect(doc.records[0].children.map((c) => [c.value, c.line, c.lines])).toEqual([
      ['a\r\nb', 2, 2],
      ['\n', 4, 2],
      ['\r', 6, 1],
      ['x\ry', 7, 1],
      ['plain', 8, 1],
      ['', 9, 1],
    ])
    expect([doc.records[1].line, doc.totalLines]).toEqual([10, 10])
  })
})
