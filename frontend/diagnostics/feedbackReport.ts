// A feedback report as the endpoint receives it, and the user's list of sent reports.

export type FeedbackCategory = 'bug' | 'idea' | 'question'
export type FeedbackSeverity = 1 | 2 | 3

export interface FeedbackAttachment {
  name: string
  type: string
  /** Base64 of the file's bytes. */
  data: string
}

export interface FeedbackDiagnostics {
  app?: string
  os?: string
  resolution?: string
  log?: string
  commands?: string[]
  preset?: string
  plugins?: string[]
}

export interface FeedbackReport {
  id: string
  createdAt: string
  title: string
  description: string
  category: FeedbackCategory
  severity: FeedbackSeverity
  email: ''
  diagnostics: FeedbackDiagnostics
  screenshot: string | null
  attachments: FeedbackAttachment[]
  tree: string | null
}

/** "queued", "sent", or afterwards whatever state the endpoint reports. */
export interface ReportEntry {
  id: string
  title: string
  createdAt: string
  status: string
}

export interface FeedbackConfig {
  endpoint: string
  apiKey: string
}
