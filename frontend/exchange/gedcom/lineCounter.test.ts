import { describe, expect, it } from 'vitest'
import { LineCounter } from './lineCounter'
import { parseGedcomLines } from './parseGedcomLines'

/** The line of every character as a loop from the start counts it. */
function linesByLoop(text: string): number[] {
  const lines: number[] = []
  let line = 1
  for (let i = 0; i <= text.length; i++) {
    lines.push(line)
    const code = text.charCodeAt(i)
    if (code === 10 || (code === 13 && text.charCodeAt(i + 1) !== 10)) line++
  }
  return lines
}

describe('LineCounter', () => {
  // A CR and its LF on both sides of the 4096-character checkpoint, and runs of blank lines.
  const acrossCheckpoint = 'a'.repeat(4095) + '\r\n' + 'b\r\r\n\n'.repeat(2000) + 'c\r'
  it.each([
    ['LF', 'a\nb\n\nc'],
    ['CR', 'a\rb\r\rc\r'],
    ['CR LF', 'a\r\nb\r\n\r\nc'],
    ['mixed, across checkpoints', acrossCheckpoint],
  ])('gives the line of every place of a text with %s line ends, asked for in any order', (_ends, text) => {
    const expected = linesByLoop(text)
    const places = [...expected.keys()].reverse()
    const counter = new LineCounter(text)
    expect(places.map((place) => counter.lineAt(place))).toEqual(places.map((place) => expected[place]))
  })

  it('numbers the nodes of a parsed file by their physical lines, blank and refused lines counted', () => {
    const doc = parseGedcomLines('0 HEAD\r\n\r\n1 CHAR UTF-8\r\nno line\r\n0 @I1@ INDI\r1 NOTE a\n2 CONT b\n1 SEX M')
    const lines = Array.from({ length: doc.nodes.count }, (_, index) => [doc.nodes.tagOf(index), doc.nodes.lineOf(index)])
    expect(lines).toEqual([
      ['HEAD', 1],
      ['CHAR', 3],
      ['INDI', 5],
      ['NOTE', 6],
      ['SEX', 8],
    ])
  })
})
