// How long writing an analysed GEDCOM import into a new tree takes, from Node against
// serve mode: the row batches, then the bulk marker with the search-index rebuild.
// Run: npx vitest bench --run --project backend bench/import-commit.bench.ts (against the
// release build: VERDALIN_BINARY=$PWD/build-release/verdalin; the test build is unoptimised).
// BENCH_PERSONS=N measures that one size. Prints per size "import-commit-N: ms" with its two phases and the rows written per second,
// and of the finish the secondary indexes built again after the rows (large imports only) and the bulk marker with the search-index rebuild;
// then the back end's processor time during the commit (telling on a busy machine), of which the rows took the part
// in brackets, its peak memory so far, and its read and write calls and the memory pages it touched for the first time during the commit (the same however busy the machine).
import { createPinia, setActivePinia } from 'pinia'
import { bench } from 'vitest'
import { strToU8 } from 'fflate'
import { useBackend } from '../tests/support/channel'
import { createTreeEvents } from '@/tree/events/treeEvents'
import { CommandBus } from '@/versions/CommandBus'
import { engineTree } from '@/versions/testing/engineTrees'
import { analyseGedcomBytes } from '@/exchange/analysis'
import { commitImport } from '@/exchange/commit'
import { manyPersonsGedcom } from '@/exchange/testing/manyPersonsGedcom'
import { treeHost } from '@/tree/treeHost'
import { runOnce } from './support/benchRun'
import { processCpuMs, processIo, processMinorFaults, processPeakMegabytes, type ProcessIo } from './support/processUse'

const SIZES = process.env.BENCH_PERSONS ? [Number(process.env.BENCH_PERSONS)] : [10_000, 100_000]
const { home, pid } = useBackend()
const lines: string[] = []

const megabytes = (bytes: number) => Math.round(bytes / 1_048_576)

function ioSince(start: ProcessIo, end: ProcessIo): ProcessIo {
  return { reads: end.reads - start.reads, writes: end.writes - start.writes, readBytes: end.readBytes - start.readBytes, writtenBytes: end.writtenBytes - start.writtenBytes }
}

async function measure(persons: number): Promise<void> {
  const { model } = analyseGedcomBytes(strToU8(manyPersonsGedcom(persons)))
  setActivePinia(createPinia())
  const db = await engineTree(home)
  const bus = new CommandBus(db, createTreeEvents())
  const spent = { indexes: 0, marker: 0 }
  const execute = db.executeBatch.bind(db)
  db.executeBatch = async (statements) => {
    const started = performance.now()
    try {
      return await execute(statements)
    } finally {
      const kind = statements.some((statement) => statement.sql.startsWith('DROP TABLE search_index')) ? 'marker' : statements.every((statement) => statement.sql.startsWith('CREATE INDEX')) ? 'indexes' : null
      if (kind) spent[kind] += performance.now() - started
    }
  }
  let rows = 0
  let written = 0
  const ioAtStart = processIo(pid)
  const faultsAtStart = processMinorFaults(pid)
  const cpuAtStart = processCpuMs(pid)
  let cpuAtWritten = cpuAtStart
  const started = performance.now()
  await commitImport(db, bus, model, {
    mode: 'new',
    onProgress: (done) => {
      rows = done
      written = performance.now()
      cpuAtWritten = processCpuMs(pid)
    },
  })
  const ended = performance.now()
  const commitCpu = processCpuMs(pid) - cpuAtStart
  const io = ioSince(ioAtStart, processIo(pid))
  const faults = processMinorFaults(pid) - faultsAtStart
  lines.push(`import-commit-${persons}: ${Math.round(ended - started)} ms`)
  lines.push(`import-commit-${persons}-rows: ${Math.round(written - started)} ms`)
  lines.push(`import-commit-${persons}-finish: ${Math.round(ended - written)} ms`)
  lines.push(`import-commit-${persons}-finish-indexes: ${Math.round(spent.indexes)} ms`)
  lines.push(`import-commit-${persons}-finish-marker: ${Math.round(spent.marker)} ms`)
  lines.push(`import-commit-${persons}-rate: ${Math.round((rows * 1000) / (ended - started))} rows/s`)
  lines.push(`import-commit-${persons}-backend-cpu: ${commitCpu} ms (rows ${cpuAtWritten - cpuAtStart} ms)`)
  lines.push(`import-commit-${persons}-backend-peak: ${processPeakMegabytes(pid)} MB`)
  lines.push(`import-commit-${persons}-backend-io: ${io.reads} reads (${megabytes(io.readBytes)} MB), ${io.writes} writes (${megabytes(io.writtenBytes)} MB), ${faults} pages touched first`)
  await treeHost.close(db)
}

bench(
  'import-commit',
  async () => {
    for (const persons of SIZES) await measure(persons)
  },
  runOnce(lines),
)
