// The back end's migration tracks command alone, called from Node on the map view's trees
// of 10,000 and 100,000 persons: the first call after the tree is opened (statements and
// page cache cold), then the median of the calls after it until the first and the last
// byte of the answer, with its size and checksum, so that a change to how the command
// reads or writes can be shown to give the same bytes.
// Run: npx vitest bench --run --project backend bench/map-tracks-command.bench.ts
// (BENCH_PERSONS=<n,…> for other sizes, BENCH_TRACKS_CALLS=<n> for more calls, which leaves
// time to attach a profiler to the printed process id).
import { createHash } from 'node:crypto'
import { createPinia, setActivePinia } from 'pinia'
import { bench, inject } from 'vitest'
import { protectedPersonIds } from '@/records/privacy'
import { treeHost } from '@/tree/treeHost'
import { useBackend } from '../tests/support/channel'
import { loopbackFetch } from '../tests/support/loopbackFetch'
import { benchSizes, median, runOnce } from './support/benchRun'
import { mapTreeOnDisk } from './support/mapTree'

const CALLS = Number(process.env.BENCH_TRACKS_CALLS ?? 9)
const { pid } = useBackend()
const lines: string[] = []
const spread = (times: number[]) => `${median(times).toFixed(1)} ms (${times.map((ms) => ms.toFixed(0)).join(' ')})`

/** The answer's bytes, with the times until its first and its last byte. */
async function call(args: Record<string, unknown>): Promise<{ bytes: Uint8Array; firstByte: number; lastByte: number }> {
  const { base, token } = inject('backend')
  const started = performance.now()
  const response = await loopbackFetch(`${base}/ipc/migration_tracks`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(args),
  })
  const firstByte = performance.now() - started
  const bytes = new Uint8Array(await response.arrayBuffer())
  if (response.status !== 200) throw new Error(new TextDecoder().decode(bytes))
  return { bytes, firstByte, lastByte: performance.now() - started }
}

bench(
  'map-tracks-command',
  async () => {
    for (const persons of benchSizes()) {
      const path = await mapTreeOnDisk(inject('backend'), persons)
      setActivePinia(createPinia())
      const db = await treeHost.open(path)
      const args = { tree: db.treeId, hidden: [...(await protectedPersonIds(db))], persons: null, excluded: [], undatedKept: 200 }
      console.log(`map-tracks-command-${persons}: back end ${pid}`)
      const first = await call(args)
      const calls = []
      for (let i = 0; i < CALLS; i++) calls.push(await call(args))
      await treeHost.close(db)
      lines.push(`map-tracks-command-cold-${persons}: first byte ${first.firstByte.toFixed(1)} ms, last ${first.lastByte.toFixed(1)} ms`)
      lines.push(`map-tracks-command-first-byte-${persons}: ${spread(calls.map((c) => c.firstByte))}`)
      lines.push(`map-tracks-command-last-byte-${persons}: ${spread(calls.map((c) => c.lastByte))}`)
      const { bytes } = calls.at(-1) ?? first
      lines.push(`map-tracks-command-bytes-${persons}: ${bytes.length} sha256 ${createHash('sha256').update(bytes).digest('hex')}`)
    }
  },
  runOnce(lines),
)
