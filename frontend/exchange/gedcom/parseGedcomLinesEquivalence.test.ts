import { describe, expect, it } from 'vitest'
import { mapGedcomToRows } from '../import'
import { corpusFiles } from '../testing/corpora'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { numberedIds, TEST_NOW } from '../testing/mapText'
import { parseGedcomLinesByPattern } from '../testing/parseGedcomLinesByPattern'
import { runSteps } from '@/shell/lib/pacer'
import { decodeGedcomBytes, decodeGedcomPartsSteps, MAX_LINE_LENGTH, parseGedcomLines, parseGedcomPartsSteps, type GedcomDocument, type GedcomNode } from '.'

/** The whole tree with every field, one text per node: quick to compare, and a difference shows its node. */
function flatten(document: GedcomDocument): string[] {
  const out: string[] = [JSON.stringify([document.version, document.totalLines, document.malformed, document.head?.line ?? null])]
  const pending: GedcomNode[] = [...document.records].reverse()
  while (pending.length > 0) {
    const node = pending.pop()!
    out.push(JSON.stringify([node.level, node.xref, node.tag, node.value, node.line, node.lines, node.children.length]))
    for (let i = node.children.length - 1; i >= 0; i--) pending.push(node.children[i])
  }
  return out
}

/** The whole model with ids and times that do not depend on the clock, one text per line of its JSON. */
function mapFixed(document: GedcomDocument): string[] {
  const model = mapGedcomToRows(document, { now: TEST_NOW, newId: numberedIds() })
  return JSON.stringify(model, (_key, value: unknown) => (value instanceof Map ? [...value] : value), 1).split('\n')
}

/** Shows the first line that differs; a deep comparison of a hundred thousand lines takes long. */
function expectSameLines(actual: string[], expected: string[], name: string): void {
  let at = 0
  while (at < actual.length && actual[at] === expected[at]) at++
  expect(actual.slice(at, at + 5), `${name}, line ${at}`).toEqual(expected.slice(at, at + 5))
  expect(actual.length, name).toBe(expected.length)
}

function expectSameReading(text: string, name = 'the text'): void {
  const fast = parseGedcomLines(text)
  const plain = parseGedcomLinesByPattern(text)
  expectSameLines(flatten(fast), flatten(plain), `${name}: the nodes`)
  expectSameLines(mapFixed(fast), mapFixed(plain), `${name}: the model`)
}

/** Read in parts of about `partBytes` (whole lines each), the text gives the nodes and the model of one whole text: values, lines and warnings alike. */
function expectSameInParts(bytes: Uint8Array, partBytes: number, name = 'the text'): void {
  const whole = decodeGedcomBytes(bytes).text
  const { parts } = runSteps(decodeGedcomPartsSteps(bytes, partBytes))
  expect(parts.join(''), name).toBe(whole)
  const inParts = runSteps(parseGedcomPartsSteps(parts))
  const inOne = parseGedcomLines(whole)
  expectSameLines(flatten(inParts), flatten(inOne), `${name} in parts: the nodes`)
  expectSameLines(mapFixed(inParts), mapFixed(inOne), `${name} in parts: the model`)
}

// Lines at the edges of what a GEDCOM line is, each inside a small file.
const ODD_LINES: [string, string][] = [
  ['tabs between the parts', '1\tNOTE x\n1 \t NAME a'],
  ['a tab before the value', '1 NOTE\tx'],
  ['two spaces before the value', '1 NOTE  x'],
  ['a value of only a space', '1 NOTE  '],
  ['leading white space', '   \t1 NOTE x'],
  ['Unicode spaces as separators and blank lines', '1\u00a0NOTE x\n\u2003\u3000\n1\u2028NOTE y\n\ufeff1 NOTE z'],
  ['a line separator inside a value', '1 NOTE a\u2028b'],
  ['lower-case and mixed tags', '1 note x\n1 _Cust y\n1 Note z'],
  ['tags with odd characters', '1 NO-TE x\n1 NOTE: x\n1 NÖTE x'],
  ['xrefs in every form', '0 @I 1@ INDI\n0 @@ INDI\n0 @I1@INDI\n0 @I1@\tINDI\n0 @I@1@ INDI\n0 @I1@  INDI\n0 @I1 INDI'],
  ['escaped at-signs', '1 NOTE @@x\n1 NOTE @@\n1 NOTE @\n1 NOTE @@@@'],
  ['a level with leading zeros and a huge level', '001 NOTE x\n99999999999999999999 NOTE y\n00000000000000000001 NOTE z'],
  ['a level without a tag', '1\n1 \n1 @I1@'],
  ['line ends of every kind', '1 NOTE a\r\n2 CONT b\r2 CONC c\n\r1 NOTE d\r\r\n1 NOTE e'],
  ['continuations at odd levels', '1 NOTE a\n3 CONT b\n0 CONC c\n1 CONT d\n2 CONC e'],
  ['a continuation first', '0 CONT a\n1 CONC b'],
  ['jumps and what follows them', '1 BIRT\n3 DATE x\n4 CONT y\n2 PLAC p\n5 NOTE q\n1 SEX M'],
  ['lines too deep', '1 A\n2 B\n999 C x\n3 D\n2 E'],
  ['a line too long', '1 NOTE a\n2 NOTE ' + 'x'.repeat(MAX_LINE_LENGTH) + '\n3 CONC y\n1 SEX M'],
  ['a blank line too long', ' '.repeat(MAX_LINE_LENGTH + 2) + '\n1 SEX M'],
  ['no line end at the end', '1 NOTE last'],
  // Aa and BB share a hash: the shared texts must still tell them apart.
  ['repeated values and values whose hashes clash', '1 NOTE Aa\n1 NOTE BB\n1 NOTE Aa\n1 NOTE BB\n1 _X Aa\n2 _Y BB'],
  ['tags whose hashes clash', '1 Aa x\n1 BB y\n1 Aa z\n1 AaBB u\n1 BBAa v\n1 BB w'],
  ['more tags than the first tag table holds', Array.from({ length: 700 }, (_, i) => `1 _T${i} v${i}\n1 _T${i % 7} w`).join('\n')],
  ['CR and LF line ends far apart', '1 NOTE a\n'.repeat(50) + '1 NOTE b\r'.repeat(50) + '1 NOTE c\r\n' + '1 NOTE d\n'.repeat(50)],
]

describe('the GEDCOM line reader', () => {
  // Each case reads and maps four files; a busy machine can take seconds over that.
  it.each(ODD_LINES)('reads %s as the plain reader does', { timeout: 30_000 }, (_name, body) => {
    expectSameReading(`0 HEAD\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n${body}\n0 @I2@ INDI\n1 NAME a /b/\n0 TRLR`)
    expectSameReading(`0 @I1@ INDI\n${body}`)
  })

  it('reads a generated file of 2,000 persons as the plain reader does', { timeout: 60_000 }, () => {
    expectSameReading(manyPersonsGedcom(2000))
  })

  it.each(ODD_LINES)('reads %s in parts as in one text', { timeout: 30_000 }, (_name, body) => {
    const text = `0 HEAD\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n${body}\n0 @I2@ INDI\n1 NOTE a line of its own\n2 CONT and a continuation\n1 NAME a /b/\n0 TRLR`
    for (const partBytes of [1, 7, 64]) expectSameInParts(new TextEncoder().encode(text), partBytes)
  })

  it('reads a generated file in parts as in one text', { timeout: 60_000 }, () => {
    expectSameInParts(new TextEncoder().encode(manyPersonsGedcom(2000)), 4096)
  })

  const files = corpusFiles()
  // Large files among them; ample time on a loaded machine.
  it.skipIf(files.length === 0)('reads the shared test files as the plain reader does', { timeout: 120_000 }, () => {
    for (const { name, bytes } of files) expectSameReading(decodeGedcomBytes(bytes).text, name)
  })

  it.skipIf(files.length === 0)('reads the shared test files in parts as in one text', { timeout: 120_000 }, () => {
    for (const { name, bytes } of files) expectSameInParts(bytes, 1000, name)
  })
})
