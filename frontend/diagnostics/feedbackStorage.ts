// The feedback configuration, the queue and the report list in local storage.
import type { FeedbackConfig, FeedbackReport, ReportEntry } from './feedbackReport'

export const configKey = 'verdalin.feedback.config.v1'
export const queueKey = 'verdalin.feedback.queue.v1'
export const reportsKey = 'verdalin.feedback.reports.v1'

// Build settings; the key is no secret, it only tells the endpoint the report came from this program.
export const defaultFeedbackConfig: FeedbackConfig = {
  endpoint: import.meta.env.VITE_FEEDBACK_ENDPOINT ?? 'https://feedback.verdalin.nl/webhook/verdalin-feedback',
  apiKey: import.meta.env.VITE_FEEDBACK_API_KEY ?? '5b0c9e7f3a1d48e6b2c4f0a9d8e7c6b5a4f3e2d1c0b9a8f7',
}

function readJson(key: string): unknown {
  try {
    const text = localStorage.getItem(key)
    return text === null ? undefined : JSON.parse(text)
  } catch {
    return undefined
  }
}

/** The built-in defaults, overlaid field by field by what the user stored. */
export function loadFeedbackConfig(): FeedbackConfig {
  const stored = readJson(configKey)
  const config = { ...defaultFeedbackConfig }
  if (stored && typeof stored === 'object') {
    const { endpoint, apiKey } = stored as Partial<Record<keyof FeedbackConfig, unknown>>
    if (typeof endpoint === 'string') config.endpoint = endpoint
    if (typeof apiKey === 'string') config.apiKey = apiKey
  }
  return config
}

export function storeFeedbackConfig(config: FeedbackConfig): void {
  try {
    localStorage.setItem(configKey, JSON.stringify(config))
  } catch {
    // The configuration holds for this run all the same.
  }
}

export function loadFeedbackQueue(): FeedbackReport[] {
  const stored = readJson(queueKey)
  return Array.isArray(stored) ? (stored as FeedbackReport[]) : []
}

/** A queue too large for the storage loses its screenshots and tree copies first; then it stays as it was. */
export function saveFeedbackQueue(list: FeedbackReport[]): void {
  try {
    localStorage.setItem(queueKey, JSON.stringify(list))
  } catch {
    try {
      localStorage.setItem(queueKey, JSON.stringify(list.map((report) => ({ ...report, screenshot: null, tree: null }))))
    } catch {
      // Left as it was.
    }
  }
}

export function loadReportList(): ReportEntry[] {
  const stored = readJson(reportsKey)
  return Array.isArray(stored) ? (stored as ReportEntry[]) : []
}

export function storeReportList(list: ReportEntry[]): void {
  try {
    localStorage.setItem(reportsKey, JSON.stringify(list))
  } catch {
    // The list in memory still shows the states.
  }
}
