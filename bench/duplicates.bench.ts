// How long the tree-wide duplicate finder takes on large trees in which every tenth
// person was entered twice (same name, birth and parent under a new id): the panel's
// scan (the best 500) and, below a million persons, the whole list; and the most memory
// the back end and the page hold meanwhile.
// Run: npx vitest bench --run --project backend bench/duplicates.bench.ts
// (BENCH_PERSONS=1000000 or a list such as 10000,100000 for other sizes; one size a run gives a fair back-end peak).
// Prints "find-duplicates-panel-<persons>: N ms" and the longest the page waited for a turn
// meanwhile ("find-duplicates-panel-longest-block-<persons>") and the back end's processor time for it
// ("find-duplicates-panel-backend-cpu-<persons>", fairer than the clock on a busy machine), "find-duplicates-<persons>: N ms", the
// number of pairs, and "find-duplicates-<persons>-backend-peak: N MB (own N MB, file N MB; …)" (resident,
// and of that not mapped from files) and "-page-heap-peak: N MB" (over both) for 10,000
// and 100,000 persons.

import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { findDuplicates } from '@/search/duplicates/findDuplicates'
import { treeHost } from '@/tree/treeHost'
import { benchSizes, runOnce, timed } from './support/benchRun'
import { keptPersonTree } from './support/keptPersonTrees'
import { withTicker } from './support/longestBlock'
import { backendPeakText, withPeaks } from './support/memoryPeaks'
import { processCpuMs } from './support/processUse'

const SIZES = benchSizes()
/** As many pairs as the duplicates panel lists. */
const PANEL = 500
/** The whole list of a million-person bench tree holds millions of look-alikes: only the panel's scan runs there. */
const WHOLE_BELOW = 1_000_000

const { home, pid } = useBackend()
const lines: string[] = []

bench(
  'duplicates',
  async () => {
    for (const persons of SIZES) {
      const db = await keptPersonTree(home, persons, 10)
      const peaks = await withPeaks(pid, async () => {
        const cpuBefore = processCpuMs(pid)
        const panel = await withTicker(() => findDuplicates(db, { limit: PANEL }))
        lines.push(`find-duplicates-panel-${persons}: ${Math.round(panel.ms)} ms`)
        lines.push(`find-duplicates-panel-backend-cpu-${persons}: ${processCpuMs(pid) - cpuBefore} ms`)
        lines.push(`find-duplicates-panel-longest-block-${persons}: ${Math.round(panel.longestBlock)} ms`)
        lines.push(`find-duplicates-panel-longest-gc-pause-${persons}: ${Math.round(panel.longestGc)} ms (${panel.longestGcKind}; ${Math.round(panel.gcInLongestBlock)} ms of the longest block)`)
        if (persons >= WHOLE_BELOW) return
        let pairs = 0
        const whole = await timed(1, async () => (pairs = (await findDuplicates(db)).length))
        lines.push(`find-duplicates-${persons}: ${Math.round(whole)} ms`)
        lines.push(`find-duplicates-${persons}-pairs: ${pairs} pairs`)
      })
      lines.push(`find-duplicates-${persons}-backend-peak: ${backendPeakText(peaks)}`)
      lines.push(`find-duplicates-${persons}-page-heap-peak: ${peaks.heap} MB`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
