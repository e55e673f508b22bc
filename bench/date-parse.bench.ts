// How fast typed dates are read.
// Run: npx vitest bench --run --project unit bench/date-parse.bench.ts
// (the unit project only: the backend project would start the back end first).
// Prints one line: "date-parse: N dates/s".

import { bench } from 'vitest'
import { parseGenDate } from '@/records/dates'
import { runOnce } from './support/benchRun'

// What people type, in the proportions one meets in a tree: mostly plain and
// qualified single dates, some ranges, now and then free text.
const TYPED = [
  '12-3-1850',
  '12 maart 1850',
  '1850',
  'ca. 1850',
  'vóór 5-5-1850',
  'na okt 1850',
  '3/12/1901',
  '1 January 1799',
  'abt 1850',
  'tussen 1850 en 1860',
  'van 1-5-1965 tot 12-8-1977',
  'vanaf 1993',
  '1850-1860',
  'mrt 1850',
  '1850-03-12',
  'zomer 1850',
]
const COUNT = 1_000_000

let datesPerSecond = 0

bench(
  'date-parse',
  () => {
    let read = 0
    const started = performance.now()
    for (let i = 0; i < COUNT; i++) if (parseGenDate(TYPED[i % TYPED.length]).kind !== 'text') read++
    const seconds = (performance.now() - started) / 1000
    if (read === 0) throw new Error('nothing was read as a date')
    datesPerSecond = Math.round(COUNT / seconds)
  },
  // The warm-up pass lets the engine compile the parser; the measured pass follows it.
  runOnce(() => [`date-parse: ${datesPerSecond} dates/s`], { warmupIterations: 1 }),
)
