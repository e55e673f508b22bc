// What every AI connection offers the features: one `complete` call from an
// `AiRequest` to an `AiAnswer`, and what the connection's model can take.
import type { AiAnswer, AiRequest } from '../core/request'
import type { RetryOptions } from '../core/retries'
import type { AiHttpTransport } from '../core/transport'

export type AiAdapterId = 'anthropic' | 'openai' | 'google' | 'claude-cli' | 'codex-cli'

export interface AiCapabilities {
  vision: boolean
  jsonSchema: boolean
  maxInputTokens: number
}

export interface AiProviderAdapter {
  readonly id: AiAdapterId
  readonly label: string
  /** Of the model the adapter was made with, not of a request's model. */
  readonly capabilities: AiCapabilities
  /** Gives the answer, or throws an `AiError`. */
  complete(request: AiRequest): Promise<AiAnswer>
}

export interface HttpProviderOptions extends RetryOptions {
  transport: AiHttpTransport
  /** The provider's default model when absent. */
  model?: string
  /** A base address handed to the back end as it is, instead of the provider's own host. */
  endpoint?: string
}
