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

/** Stores the value as JSON; answers false when the storage refused it (full, or off). */
function writeJson(key: string, value: unknown): boolean {
  try {
    localStorage.setItem(key, JSON.stringify(value))
    return true
  } catch {
    return false
  }
}

function readList<T>(key: string): T[] {
  const stored = readJson(key)
  return Array.isArray(stored) ? (stored as T[]) : []
}

/** A refused write leaves the configuration in force for this run all the same. */
export function storeFeedbackConfig(config: FeedbackConfig): void {
  writeJson(configKey, config)
}

export function loadFeedbackQueue(): FeedbackReport[] {
  return readList<FeedbackReport>(queueKey)
}

/** A queue too large for the storage loses its screenshots and tree copies first; then it stays as it was. */
export function saveFeedbackQueue(list: FeedbackReport[]): void {
  if (!writeJson(queueKey, list)) writeJson(queueKey, list.map((report) => ({ ...report, screenshot: null, tree: null })))
}

export function loadReportList(): ReportEntry[] {
  return readList<ReportEntry>(reportsKey)
}

/** A refused write leaves the list in memory showing the states. */
export function storeReportList(list: ReportEntry[]): void {
  writeJson(reportsKey, list)
}
