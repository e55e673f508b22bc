// How fast record ids are made: a 100,000-person import draws about 1.2 million.
// Run: npx vitest bench --run --project unit bench/record-ids.bench.ts
// (the unit project only: the backend project would start the back end first).
// Prints "record-ids-kept: N ids/s" (each id held, as an import holds them, so
// the cost of keeping them counts too) and "record-ids-made: N ids/s" (ids
// dropped at once: the generator's own work), each the median of five passes.

import { bench } from 'vitest'
import { uuidV7 } from '@/tree/uuid'
import { median, runOnce } from './support/benchRun'

const COUNT = 1_200_000
const PASSES = 5

const kept: number[] = []
const made: number[] = []

/** Ids per second of `draw` called COUNT times. */
function rate(draw: (index: number) => void): number {
  const started = performance.now()
  for (let i = 0; i < COUNT; i++) draw(i)
  return COUNT / ((performance.now() - started) / 1000)
}

bench(
  'record-ids',
  () => {
    for (let pass = 0; pass < PASSES; pass++) {
      const ids = new Array<string>(COUNT)
      kept.push(rate((index) => (ids[index] = uuidV7())))
      if (ids[COUNT - 1] <= ids[0]) throw new Error('ids did not sort in the order made')
      let length = 0
      made.push(rate(() => (length += uuidV7().length)))
      if (length !== COUNT * 36) throw new Error('an id was not 36 characters long')
    }
  },
  runOnce(() => [
    `record-ids-kept: ${Math.round(median(kept))} ids/s`,
    `record-ids-made: ${Math.round(median(made))} ids/s`,
  ]),
)
