// How long reading a large GEDCOM file into tree rows takes, and how much memory.
// Run: npx vitest bench --run --project unit bench/gedcom-import.bench.ts
// Prints "gedcom-import-10000: N ms", "gedcom-import-100000: N ms" (decoding,
// parsing and mapping of the file's bytes, then each of the three), the processor time of the same work
// (telling on a busy machine), the pages of fresh memory the work touched (where
// a page is slow to come by, as in a virtual machine, these take much of the time,
// and their count does not change with the load) and the peak resident memory of
// the process after each, which includes what the test runner itself holds.

import { bench } from 'vitest'
import { decodeGedcomBytes, parseGedcomLines } from '@/exchange/gedcom'
import { mapGedcomToRows } from '@/exchange/import'
import { manyPersonsCounts, manyPersonsGedcom } from '@/exchange/testing/manyPersonsGedcom'
import { runOnce } from './support/benchRun'

const SIZES = [10_000, 100_000]
const lines: string[] = []
let measured = false

const peakMegabytes = () => Math.round(process.resourceUsage().maxRSS / 1024)
const pageFaults = () => process.resourceUsage().minorPageFault

function measure(persons: number): void {
  const bytes = new TextEncoder().encode(manyPersonsGedcom(persons))
  const faults = pageFaults()
  const started = performance.now()
  const processor = process.cpuUsage()
  const { text } = decodeGedcomBytes(bytes)
  const decoded = performance.now()
  const document = parseGedcomLines(text)
  const parsed = performance.now()
  const model = mapGedcomToRows(document)
  const ms = Math.round(performance.now() - started)
  const { user, system } = process.cpuUsage(processor)
  const fresh = pageFaults() - faults
  const expected = manyPersonsCounts(persons)
  if (model.stats.persons !== expected.persons || model.stats.families !== expected.families) {
    throw new Error(`mapped ${model.stats.persons} persons and ${model.stats.families} families`)
  }
  lines.push(`gedcom-import-${persons}: ${ms} ms`)
  lines.push(`gedcom-import-${persons}-decode: ${Math.round(decoded - started)} ms`)
  lines.push(`gedcom-import-${persons}-parse: ${Math.round(parsed - decoded)} ms`)
  lines.push(`gedcom-import-${persons}-map: ${Math.round(performance.now() - parsed)} ms`)
  lines.push(`gedcom-import-${persons}-cpu: ${Math.round((user + system) / 1000)} ms`)
  lines.push(`gedcom-import-${persons}-page-faults: ${fresh}`)
  lines.push(`gedcom-import-${persons}-file: ${(bytes.length / 1e6).toFixed(1)} MB`)
  lines.push(`gedcom-import-${persons}-peak-rss: ${peakMegabytes()} MB`)
}

bench(
  'gedcom-import',
  () => {
    // The runner may call this more than once; the peak memory is only true the first time.
    if (measured) return
    measured = true
    lines.push(`gedcom-import-runner-rss: ${peakMegabytes()} MB`)
    for (const persons of SIZES) measure(persons)
  },
  runOnce(lines),
)
