// How long the analysis of a GEDCOM X file made of empty persons takes, and how much
// memory: such records are skipped and counted, so neither grows with them beyond
// reading the JSON.
// Run: npx vitest bench --run --project unit bench/gedcomx-empty-records.bench.ts
// Prints "gedcomx-empty-N: N ms" for each size, the peak resident memory of the
// process after it, and the rows the analysis would write (0 extension rows).

import { bench } from 'vitest'
import { analyseImportFile } from '@/exchange/analysis'
import { IMPORT_TABLES } from '@/exchange/import'
import { runOnce } from './support/benchRun'

const SIZES = [1_000_000, 5_000_000]
const lines: string[] = []
let measured = false

const peakMegabytes = () => Math.round(process.resourceUsage().maxRSS / 1024)

function emptyPersons(count: number): Uint8Array {
  return new TextEncoder().encode(`{"persons":[${Array.from({ length: count }, () => '{}').join(',')}]}`)
}

function measure(count: number): void {
  const bytes = emptyPersons(count)
  const started = performance.now()
  const { model, preview } = analyseImportFile(bytes)
  const ms = Math.round(performance.now() - started)
  const rows = IMPORT_TABLES.reduce((sum, table) => sum + model.rows[table].length, 0)
  lines.push(`gedcomx-empty-${count}: ${ms} ms`)
  lines.push(`gedcomx-empty-${count}-file: ${(bytes.length / 1e6).toFixed(1)} MB`)
  lines.push(`gedcomx-empty-${count}-rows: ${rows}`)
  lines.push(`gedcomx-empty-${count}-warning: ${preview.warnings.map((warning) => warning.message).join('; ')}`)
  lines.push(`gedcomx-empty-${count}-peak-rss: ${peakMegabytes()} MB`)
}

bench(
  'gedcomx-empty-records',
  () => {
    // The runner may call this more than once; the peak memory is only true the first time.
    if (measured) return
    measured = true
    lines.push(`gedcomx-empty-runner-rss: ${peakMegabytes()} MB`)
    for (const count of SIZES) measure(count)
  },
  runOnce(lines),
)
