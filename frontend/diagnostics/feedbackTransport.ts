// Reports and status queries go through the back end, which alone reaches other hosts.
import { invoke } from '@/shell/platform/channel'
import type { FeedbackConfig, FeedbackReport } from './feedbackReport'

export async function postFeedbackReport(config: FeedbackConfig, report: FeedbackReport): Promise<void> {
  await invoke<string>('feedback_post', { endpoint: config.endpoint, apiKey: config.apiKey, body: JSON.stringify(report) })
}

export function queryFeedbackStatuses(config: FeedbackConfig, ids: string[]): Promise<string> {
  return invoke<string>('feedback_status', { endpoint: config.endpoint, apiKey: config.apiKey, ids })
}
