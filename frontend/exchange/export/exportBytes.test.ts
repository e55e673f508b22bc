// The exact bytes of whole exports, as digests: reworking how the writer works
// must not change one byte of what it writes.
import { createHash } from 'node:crypto'
import { describe, expect, it } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines } from '../gedcom'
import { mapGedcomToRows } from '../import'
import { corpusFiles, CORPORA } from '../testing/corpora'
import { manyPersonsGedcom } from '../testing/manyPersonsGedcom'
import { encodeGedcomText, writeGedcom, writeGedcomInto, type ExportOptions } from './exportGedcom'
import { tablesOfModel } from './testing/modelTables'
import { richTree } from './testing/richTree'

const NOW = new Date('2026-03-04T05:06:07Z')

const VARIANTS: [string, ExportOptions][] = [
  ['5.5.1', { version: '5.5.1', now: NOW, fileName: 'boom.ged', appVersion: '0.19.0' }],
  ['7.0', { version: '7.0', now: NOW }],
  ['5.5.1 name-only witn', { version: '5.5.1', now: NOW, privacy: 'name-only', witnessStyle: 'witn' }],
  ['7.0 omit without media', { version: '7.0', now: NOW, privacy: 'omit', media: false }],
]

function digestOfBytes(files: Uint8Array[]): string {
  const hash = createHash('sha256')
  for (const bytes of files) hash.update(bytes)
  return hash.digest('hex').slice(0, 16)
}

function digest(texts: string[], version: string): string {
  return digestOfBytes(texts.map((text) => encodeGedcomText(text, version)))
}

/** Rows of a file as an import makes them, with ids counted, not drawn. */
function modelOf(text: string) {
  let next = 0
  return mapGedcomToRows(parseGedcomLines(text), { now: '2024-01-01T00:00:00.000Z', newId: () => `id${++next}` })
}

describe('the bytes of whole exports', { timeout: 60_000 }, () => {
  it.each(VARIANTS)('of the rich tree stay the same (%s)', (variant, options) => {
    expect(digest([writeGedcom(richTree(), options).text], options.version)).toBe(RICH[variant])
  })

  it.each(VARIANTS)('of a generated tree of many persons stay the same (%s)', (variant, options) => {
    const tables = tablesOfModel(modelOf(manyPersonsGedcom(400)))
    expect(digest([writeGedcom(tables, options).text], options.version)).toBe(MANY[variant])
  })

  it.each(VARIANTS)('of a generated tree written in parts while it is made stay the same (%s)', async (variant, options) => {
    const tables = tablesOfModel(modelOf(manyPersonsGedcom(400)))
    const parts: Uint8Array[] = []
    await writeGedcomInto(tables, options, { write: async (bytes) => void parts.push(bytes) }, 20_000)
    expect(parts.length).toBeGreaterThan(3)
    expect(digestOfBytes(parts)).toBe(MANY[variant])
  })

  it.skipIf(CORPORA === '').each(VARIANTS)('of every shared test file stay the same (%s)', (variant, options) => {
    const texts = corpusFiles().map((file) => writeGedcom(tablesOfModel(modelOf(decodeGedcomBytes(file.bytes).text)), options).text)
    expect(digest(texts, options.version)).toBe(CORPUS[variant])
  })
})

const RICH: Record<string, string> = {
  '5.5.1': '93469af7ac374bb1',
  '7.0': '2f4774623d7d34bc',
  '5.5.1 name-only witn': 'a3c11d4d8cf913cf',
  '7.0 omit without media': 'd9687b8cc0aac0d6',
}
const MANY: Record<string, string> = {
  '5.5.1': 'bc6a92df0ca41eed',
  '7.0': '773a19566ac100f8',
  '5.5.1 name-only witn': '4f322a42e372d141',
  '7.0 omit without media': '773a19566ac100f8',
}
const CORPUS: Record<string, string> = {
  '5.5.1': '594672ddd3b3b89e',
  '7.0': '980147917935739b',
  '5.5.1 name-only witn': '7d8d47fa23c7cc1d',
  '7.0 omit without media': '7572406a8faa7dd0',
}
