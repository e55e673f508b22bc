// The whole static website of trees of 10,000 and 100,000 persons (couples of four
// children, each with a name, a birth and a death; one in ten marked private), built and
// then written into a new folder through the file commands.
// Run: npx vitest bench --run --project backend bench/website.bench.ts
// Prints per size the build and write times, the files written, the processor time the
// back end and the runner spent writing, and the back end's peak resident memory over the
// build and the write (its peak is reset before them). The tree's file is mapped by each
// of the back end's connections to it, and the resident size counts its pages once per
// mapping, so the peak with each page counted once is sampled too.
import { writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { useBackend } from '../tests/support/channel'
import { writePublishResult } from '@/reports/publish/writePublishResult'
import { defaultReportSettings } from '@/reports/settings/reportSettings'
import { publishSite } from '@/reports/website/publishSite'
import { scratchFolder } from '@/tree/testing/backendTrees'
import { treeHost } from '@/tree/treeHost'
import { benchFamilyTree, benchFamilyTreeName } from './personTrees'
import { runOnce } from './support/benchRun'
import { processCpuMs, processPeakMegabytes, processProportionalMegabytes } from './support/processUse'

const SIZES = (process.env.BENCH_SIZES ?? '10000,100000').split(',').map(Number)
const now = new Date('2026-06-01T00:00:00Z')

const { home, pid } = useBackend()
const results: string[] = []

/** Writing 5 resets the peak resident memory the kernel reports for the process. */
const resetPeak = () => writeFileSync(`/proc/${pid}/clear_refs`, '5')

bench(
  'website',
  async () => {
    for (const size of SIZES) {
      setActivePinia(createPinia())
      const folder = scratchFolder(home)
      const made = await benchFamilyTree(home, size, folder)
      await made.executeBatch([{ sql: "UPDATE persons SET privacy = 'private' WHERE rowid % 10 = 0", params: [] }])
      await treeHost.close(made)
      // Opened anew, so the pages of the tree file that making it mapped into the back end are not counted.
      const db = await treeHost.open(`${folder}/${benchFamilyTreeName}`)
      resetPeak()
      let proportionalPeak = processProportionalMegabytes(pid)
      // Once a second: the kernel walks the whole memory map for each reading.
      const sampling = setInterval(() => (proportionalPeak = Math.max(proportionalPeak, processProportionalMegabytes(pid))), 1000)
      const started = performance.now()
      const site = await publishSite(db, defaultReportSettings, {}, now)
      const built = performance.now()
      const backendCpu = processCpuMs(pid)
      const runnerCpu = process.cpuUsage()
      const written = await writePublishResult(join(scratchFolder(home), 'site'), site, null)
      const finished = performance.now()
      const runnerWriting = process.cpuUsage(runnerCpu)
      clearInterval(sampling)
      results.push(`website-${size}-build: ${Math.round(built - started)} ms (${site.files.length} files, ${site.hidden} hidden)`)
      results.push(`website-${size}-write: ${Math.round(finished - built)} ms (${written} files)`)
      results.push(`website-${size}-write-cpu: back end ${processCpuMs(pid) - backendCpu} ms, runner ${Math.round((runnerWriting.user + runnerWriting.system) / 1000)} ms`)
      results.push(`website-${size}-total: ${Math.round(finished - started)} ms`)
      results.push(`website-${size}-backend-peak: ${processPeakMegabytes(pid)} MB (each page once, sampled: ${proportionalPeak} MB)`)
      results.push(`website-${size}-runner-heap: ${Math.round(process.memoryUsage().heapUsed / 2 ** 20)} MB`)
      await treeHost.close(db)
    }
  },
  runOnce(results),
)
