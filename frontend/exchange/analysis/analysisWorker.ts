// Analyses an import file away from the page's thread, so the window keeps answering.
import { runAnalysisJob, type AnalysisAnswer, type AnalysisJob } from './analysisJob'

self.onmessage = (event: MessageEvent<AnalysisJob>) => {
  let answer: AnalysisAnswer
  try {
    answer = { analysis: runAnalysisJob(event.data) }
  } catch (failure) {
    answer = { error: failure instanceof Error ? failure.message : String(failure) }
  }
  // Model and preview travel in one message, so the preview keeps sharing the model's warning list.
  self.postMessage(answer)
}
