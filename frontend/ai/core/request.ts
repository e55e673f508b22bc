// What a feature hands to a provider adapter, and what it gets back. Features never
// see a provider's own format.
import type { ReleasedImage, SealedPayload } from '../redaction/sealedPayload'

/** A JSON schema object; when a request carries one, the answer is JSON of that shape. */
export type AiJsonSchema = Record<string, unknown>

export interface AiRequest {
  /** System instructions; may be empty. */
  system: string
  /** The redacted user text. */
  payload: SealedPayload
  schema?: AiJsonSchema
  /** Sent before the text. */
  images?: readonly ReleasedImage[]
  maxOutputTokens: number
  /** Set by some features; the adapters do not send it. */
  temperature?: number
  /** The adapter's own model when absent. */
  model?: string
}

export interface AiUsage {
  inputTokens: number
  outputTokens: number
}

/** Holds `text`, or `json` (the parsed structured answer) when the request had a schema. */
export interface AiAnswer {
  usage: AiUsage
  model: string
  stopReason: string
  text?: string
  json?: unknown
}
