// Runs an analysis in a worker where the page has workers, else on this thread.
import { runAnalysisJob, type AnalysisAnswer, type AnalysisJob } from './analysisJob'
import type { ImportAnalysis } from './importPreview'

export function analyseOffThread(job: AnalysisJob): Promise<ImportAnalysis> {
  if (typeof Worker === 'undefined') return Promise.resolve().then(() => runAnalysisJob(job))
  const worker = new Worker(new URL('./analysisWorker.ts', import.meta.url), { type: 'module' })
  return new Promise<ImportAnalysis>((resolve, reject) => {
    worker.onmessage = (event: MessageEvent<AnalysisAnswer>) => {
      const answer = event.data
      if ('error' in answer) reject(new Error(answer.error))
      else resolve(answer.analysis)
    }
    worker.onerror = (event) => reject(new Error(event.message))
    worker.postMessage(job, [job.bytes.buffer])
  }).finally(() => worker.terminate())
}
