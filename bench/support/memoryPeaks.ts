// The most memory the back end and the page hold while a run goes on, sampled every 20 ms.
import { fileMappingMegabytes, processResidentMegabytes, readProportionalMegabytes } from './processUse'

export interface MemoryPeaks {
  /** The back end's resident memory, and of that not mapped from files, in MB. */
  backend: number
  backendOwn: number
  /** Of the back end's resident memory, the part mapped from files, at its peak. */
  backendFile: number
  /** The resident MB of each mapping of the tree's file, and the back end's proportional size, near the peak. */
  treeMappings: number[]
  backendProportional: number
  /** The page's heap in use, in MB. */
  heap: number
}

/** How often, at most, the mappings are read on a new peak: reading them holds up the back end's page faults. */
const MAPPINGS_EVERY_MS = 250

/** Runs the work while the back end (process `pid`) and the page's heap are sampled; gives their peaks. */
export async function withPeaks(pid: number, work: () => Promise<unknown>, treeFile = 'tree.sqlite'): Promise<MemoryPeaks> {
  const peaks: MemoryPeaks = { backend: 0, backendOwn: 0, backendFile: 0, treeMappings: [], backendProportional: 0, heap: 0 }
  let mappingsAt = -Infinity
  // The back end's figures are read off the page's thread, one sample at a time; the
  // page's heap is read at once.
  const sample = async (last = false) => {
    const { all, own, file } = await processResidentMegabytes(pid)
    if (all > peaks.backend) {
      peaks.backend = all
      peaks.backendFile = file
      const now = performance.now()
      if (last || now - mappingsAt >= MAPPINGS_EVERY_MS) {
        mappingsAt = now
        ;[peaks.treeMappings, peaks.backendProportional] = await Promise.all([fileMappingMegabytes(pid, treeFile), readProportionalMegabytes(pid)])
      }
    }
    peaks.backendOwn = Math.max(peaks.backendOwn, own)
  }
  const sampleHeap = () => (peaks.heap = Math.max(peaks.heap, Math.round(process.memoryUsage().heapUsed / 2 ** 20)))
  let sampling: Promise<void> | null = null
  const sampler = setInterval(() => {
    sampleHeap()
    sampling ??= sample().finally(() => (sampling = null))
  }, 20)
  try {
    await work()
  } finally {
    clearInterval(sampler)
    await sampling
    sampleHeap()
    await sample(true)
  }
  return peaks
}

/** The back end's peaks as a bench line's tail: resident, and of it own, file pages and the tree's mappings. */
export function backendPeakText(peaks: MemoryPeaks): string {
  const mapped = peaks.treeMappings.filter((mb) => mb > 0)
  return `${peaks.backend} MB (own ${peaks.backendOwn} MB, file ${peaks.backendFile} MB; tree file mapped ${peaks.treeMappings.length} times, resident ${mapped.join(' + ') || 0} MB; proportional ${peaks.backendProportional} MB)`
}
