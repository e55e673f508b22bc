// How long the position of a person in the person list sorted by name takes, for persons
// near the start, the middle and the end, on trees of 10,000 and 100,000 persons.
// Run: npx vitest bench --run --project backend bench/person-list-position.bench.ts
// Prints "person-list-position-<size>: N ms" (median over the three persons, 3 runs each).
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { listPersons, personListPosition } from '@/records/persons/queries'
import { treeHost } from '@/tree/treeHost'
import { benchPersonTree } from './personTrees'
import { median, runOnce, timed } from './support/benchRun'

const SIZES = [10_000, 100_000]
const { home } = useBackend()
const results: string[] = []

bench(
  'person-list-position',
  async () => {
    for (const size of SIZES) {
      const db = await benchPersonTree(home, size)
      const targets = await Promise.all([0, Math.floor(size / 2), size - 1].map(async (offset) => (await listPersons(db, { limit: 1, offset }))[0].id))
      const times: number[] = []
      for (const [i, id] of targets.entries()) {
        times.push(
          await timed(3, async () => {
            if ((await personListPosition(db, id)) !== [0, Math.floor(size / 2), size - 1][i]) throw new Error('a wrong position')
          }),
        )
      }
      results.push(`person-list-position-${size}: ${Math.round(median(times))} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
