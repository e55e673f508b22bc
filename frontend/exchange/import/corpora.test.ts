import { describe, expect, it } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { CORPORA, corpusFiles, countRecords } from '../testing/corpora'
import { mapGedcomToRows } from '.'

const files = corpusFiles()

const title = files.length > 0 ? 'the shared GEDCOM test files' : 'the shared GEDCOM test files (skipped: no shared/corpora beside the checkout)'

// Large files among them; ample time on a loaded machine.
describe.skipIf(files.length === 0)(title, { timeout: 60_000 }, () => {
  it('are all there', () => {
    expect(files.length, `no GEDCOM files under ${CORPORA}`).toBeGreaterThan(40)
  })

  it.each(files.map((file) => [file.name, file.bytes] as const))('%s maps every record and accounts for every line', (_name, bytes) => {
    const { text } = decodeGedcomBytes(bytes)
    const document = parseGedcomLines(text)
    const model = mapGedcomToRows(document)
    const { total, mapped, extensions, skipped } = model.accounting
    expect(mapped + extensions + skipped).toBe(total)
    expect(total).toBe(text.split(/\r\n|\n|\r/).filter((line) => line.trim() !== '').length)
    expect(model.stats.persons).toBe(countRecords(text, 'INDI'))
    expect(model.stats.families).toBe(countRecords(text, 'FAM'))
  })
})
