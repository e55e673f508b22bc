import { createHash } from 'node:crypto'
import { describe, expect, it } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { corpusFiles } from '../testing/corpora'
import { GRAMPS_EXAMPLES, grampsExample, grampsExamplesPresent } from '../testing/grampsExamples'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { numberedIds, TEST_NOW } from '../testing/mapText'
import { mapGedcomToRows } from '.'

// The reader is tuned for speed; a digest of everything it gives for
// known files catches any row, warning or count that a change moves. When a change
// to what is read is meant, update the digests with `vitest -u` and say why.

function digestOf(text: string): string {
  const model = mapGedcomToRows(parseGedcomLines(text), { now: TEST_NOW, newId: numberedIds() })
  const json = JSON.stringify(model, (_key, value: unknown) => (value instanceof Map ? [...value] : value))
  return createHash('sha256').update(json).digest('hex')
}

const files = corpusFiles()

describe('the rows read from known files', { timeout: 60_000 }, () => {
  it('stay the same for a generated file of many persons', () => {
    expect(digestOf(manyPersonsGedcom(2_000))).toMatchSnapshot()
  })

  it.skipIf(files.length === 0)('stay the same for the shared GEDCOM test files', () => {
    const digests = Object.fromEntries(files.map((file) => [file.name, digestOf(decodeGedcomBytes(file.bytes).text)]))
    expect(digests).toMatchSnapshot()
  })

  it.skipIf(!grampsExamplesPresent)('stay the same for a GEDCOM file written by Gramps', () => {
    expect(digestOf(decodeGedcomBytes(grampsExample(GRAMPS_EXAMPLES.gedcom)).text)).toMatchSnapshot()
  })
})
