// How long the checks take on trees of 10,000 and 100,000 persons (names, births,
// baptisms, deaths, occupations, half with a parent): the whole-tree check from a
// fresh read, the longest the page waits for a turn while it runs, the re-check of the
// whole-tree findings after one edit, and the one-person check the card runs. The
// whole-tree check ends with the list of findings, as the issues panel takes it.
// Run: npx vitest bench --run --project backend bench/checks.bench.ts
// (BENCH_MILLION=1 adds 1,000,000 persons; BENCH_PERSONS=1000000 or a list such as 10000,100000 sets the sizes)
// Prints "check-tree-<persons>: N ms", "check-tree-longest-block-<persons>: N ms" (and the
// longest collection pause within it, "check-tree-longest-gc-pause-<persons>"),
// "check-recheck-after-edit-<persons>: N ms" and "check-person-<persons>: N ms" (medians),
// "check-tree-findings-<persons>" with their number, the processor time of the page's
// process, its collector's threads included ("-page-cpu": a busy machine moves it less
// than the time on the clock), and the most memory the back end and the page held
// during the whole-tree check ("-backend-peak", "-page-heap-peak").
// BENCH_FINDINGS_OUT=<folder> writes each size's findings there, one JSON line each, to
// compare two versions byte for byte.

import { createWriteStream } from 'node:fs'
import { join } from 'node:path'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { upsertVital } from '@/records/facts/commands'
import type { Finding } from '@/search/checks/checkModel'
import { defaultCheckSettings } from '@/search/checks/ruleSettings'
import { checkPerson } from '@/search/checks/runChecks'
import { TreeCheckSession } from '@/search/checks/treeCheckSession'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { treeHost } from '@/tree/treeHost'
import { CommandBus } from '@/versions/CommandBus'
import { personIdOf } from './personTrees'
import { benchSizes, median, runOnce, timed } from './support/benchRun'
import { keptPersonTree } from './support/keptPersonTrees'
import { withTicker, type Blocks } from './support/longestBlock'
import { backendPeakText, withPeaks } from './support/memoryPeaks'

const SIZES = benchSizes()
const RUNS = 9

const { home, pid } = useBackend()
const lines: string[] = []

/** Writes the findings one JSON line each, without one text of them all. */
async function writeFindings(file: string, findings: readonly Finding[]): Promise<void> {
  const out = createWriteStream(file)
  for (const finding of findings) if (!out.write(JSON.stringify(finding) + '\n')) await new Promise((resolve) => out.once('drain', resolve))
  await new Promise((resolve) => out.end(resolve))
}

bench(
  'checks',
  async () => {
    for (const persons of SIZES) {
      const db = await keptPersonTree(home, persons)
      const bus = new CommandBus(db, createTreeEvents())
      const settings = defaultCheckSettings()
      let session: TreeCheckSession | undefined
      let found: Finding[] = []
      let full: Blocks | undefined
      const cpuBefore = process.cpuUsage()
      const peaks = await withPeaks(pid, async () => {
        full = await withTicker(async () => {
          session = await TreeCheckSession.start(db, settings)
          found = await session.findings()
        })
      })
      const { user, system } = process.cpuUsage(cpuBefore)
      const findings = found.length
      if (process.env.BENCH_FINDINGS_OUT) await writeFindings(join(process.env.BENCH_FINDINGS_OUT, `check-findings-${persons}.jsonl`), found)
      found = []
      const rechecks: number[] = []
      const single: number[] = []
      for (let run = 0; run < RUNS; run++) {
        const id = personIdOf(Math.floor(persons / 3) + run * 2)
        const { commandId } = await bus.execute(upsertVital, { personId: id, kind: 'death', date: { kind: 'exact', date: { year: 1990, month: 1, day: run + 1 } } })
        rechecks.push(await timed(1, () => session!.recheck([commandId])))
        single.push(await timed(1, () => checkPerson(db, id, { settings })))
      }
      const check = full!
      lines.push(`check-tree-${persons}: ${check.ms.toFixed(0)} ms`)
      lines.push(`check-tree-${persons}-page-cpu: ${((user + system) / 1000).toFixed(0)} ms`)
      lines.push(`check-tree-longest-block-${persons}: ${check.longestBlock.toFixed(0)} ms`)
      lines.push(`check-tree-longest-gc-pause-${persons}: ${check.longestGc.toFixed(0)} ms (${check.longestGcKind}; ${check.gcInLongestBlock.toFixed(0)} ms of the longest block)`)
      lines.push(`check-tree-findings-${persons}: ${findings}`)
      lines.push(`check-tree-${persons}-backend-peak: ${backendPeakText(peaks)}`, `check-tree-${persons}-page-heap-peak: ${peaks.heap} MB`)
      lines.push(`check-recheck-after-edit-${persons}: ${median(rechecks).toFixed(1)} ms`)
      lines.push(`check-person-${persons}: ${median(single).toFixed(1)} ms`)
      await treeHost.close(db)
    }
  },
  runOnce(lines),
)
