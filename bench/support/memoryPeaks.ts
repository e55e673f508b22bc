// The most memory the back end and the page hold while a run goes on, sampled every 20 ms.
import { processResidentMegabytes } from './processUse'

export interface MemoryPeaks {
  /** The back end's resident memory, and of that not mapped from files, in MB. */
  backend: number
  backendOwn: number
  /** The page's heap in use, in MB. */
  heap: number
}

/** Runs the work while the back end (process `pid`) and the page's heap are sampled; gives their peaks. */
export async function withPeaks(pid: number, work: () => Promise<unknown>): Promise<MemoryPeaks> {
  const peaks = { backend: 0, backendOwn: 0, heap: 0 }
  const sample = () => {
    const { all, own } = processResidentMegabytes(pid)
    peaks.backend = Math.max(peaks.backend, all)
    peaks.backendOwn = Math.max(peaks.backendOwn, own)
    peaks.heap = Math.max(peaks.heap, Math.round(process.memoryUsage().heapUsed / 2 ** 20))
  }
  const sampler = setInterval(sample, 20)
  try {
    await work()
  } finally {
    clearInterval(sampler)
    sample()
  }
  return peaks
}
