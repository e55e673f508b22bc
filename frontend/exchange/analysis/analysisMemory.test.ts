import { setFlagsFromString } from 'node:v8'
import { runInNewContext } from 'node:vm'
import { expect, it } from 'vitest'
import { analyseGedcomBytes } from './importPreview'

setFlagsFromString('--expose-gc')
const collectGarbage = runInNewContext('gc') as () => void

function heapMegabytes(): number {
  collectGarbage()
  collectGarbage()
  return process.memoryUsage().heapUsed / 1e6
}

/** A file of about 40 MB that is nearly all header padding, with long values the rows keep. */
function paddedFile(): Uint8Array {
  const padding = Array.from({ length: 40 }, (_, i) => `1 _PAD ${String(i).repeat(1_000_000).slice(0, 999_000)}`)
  const lines = [
    '0 HEAD',
    '1 GEDC',
    '2 VERS 5.5.1',
    ...padding,
    '0 @SOURCE_WITH_A_LONG_XREF@ SOUR',
    '1 TITL Burgerlijke stand van Leiden',
    '0 @PERSON_WITH_A_LONG_XREF@ INDI',
    '1 NAME Hendrikje Wilhelmina /van der Valk/',
    '1 OCCU landbouwer en veehouder',
    '1 SOUR @SOURCE_WITH_A_LONG_XREF@',
    '2 PAGE Akte nummer 1234, folio 56',
    '1 _UNKNOWN een regel die als extensie bewaard blijft',
    '0 TRLR',
    '',
  ]
  return new TextEncoder().encode(lines.join('\n'))
}

it('keeps none of the file text alive once analysed: the rows hold copies of their values', () => {
  const before = heapMegabytes()
  const { model } = analyseGedcomBytes(paddedFile())
  const held = heapMegabytes() - before
  expect(model.rows.sources[0].title).toBe('Burgerlijke stand van Leiden')
  expect(model.rows.citations[0].page).toBe('Akte nummer 1234, folio 56')
  expect(model.rows.extensions).toHaveLength(1)
  // The file's text alone is 40 MB; the analysis of four records holds a few at most.
  expect(held).toBeLessThan(10)
})
