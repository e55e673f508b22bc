// What the payload preview shows, and when an assistant question may go without one.
import { ownValue } from '@/shell/lib/ownValue'
import type { AiCostEstimate } from '../core/cost'
import type { AiImage } from '../redaction/sealedPayload'

export interface AiPreviewRequest {
  feature: string
  /** Exactly the text that will be sent. */
  payload: string
  estimate: AiCostEstimate
  aboveLimit: boolean
  /** A message key. */
  warning?: string
  /** A message key, shown only via Codex. */
  agentWarning?: string
  /** Data URLs. */
  images?: string[]
  /** Offers to skip the preview of screenshots from now on. */
  skippable: boolean
  /** True sends, false cancels; clears the preview first. */
  resolve: (send: boolean) => void
}

/** What a feature run hands to a confirmation helper. */
export interface AiConfirmation {
  payload: string
  estimate: AiCostEstimate
  aboveLimit: boolean
}

export type AssistantStep = 'tree' | (string & {})

export interface AssistantConfirmation extends AiConfirmation {
  step: AssistantStep
  images?: readonly AiImage[]
}

export type TranscribeWarning = 'protected' | 'young' | (string & {})

export interface ImageConfirmation extends AiConfirmation {
  /** None for an old record of no protected person: the general image warning. */
  warning: TranscribeWarning | null
  images: readonly AiImage[]
}

export const imageDataUrl = (image: Pick<AiImage, 'mediaType' | 'data'>): string => `data:${image.mediaType};base64,${image.data}`

/** The payloads of a plan as one JSON list, each payload parsed from its own JSON text. */
export function planPreviewText(payloads: readonly string[]): string {
  return JSON.stringify(payloads.map((payload) => JSON.parse(payload) as unknown))
}

export type AssistantPreview = { show: false } | { show: true; warning: string; skippable: boolean }

/**
 * A quiet question (not about the tree, not costly, not through Codex's agent) goes
 * without a preview, unless a screenshot goes along that the user still wants to see.
 */
export function assistantPreview(question: Pick<AssistantConfirmation, 'step' | 'images' | 'aboveLimit'>, viaCodex: boolean, skipImagePreview: boolean): AssistantPreview {
  const withImages = (question.images?.length ?? 0) > 0
  const quiet = !viaCodex && question.step !== 'tree' && !question.aboveLimit
  if (quiet && (!withImages || skipImagePreview)) return { show: false }
  const warning = question.step === 'tree' ? 'ai.assistantTreeWarning' : withImages ? 'ai.assistantImageWarning' : 'ai.sentenceWarning'
  return { show: true, warning, skippable: quiet && withImages }
}

const transcribeWarnings: Readonly<Record<string, string>> = { protected: 'transcribe.warnProtected', young: 'transcribe.warnYoung' }

export const transcribeWarningKey = (warning: TranscribeWarning | null): string => (warning === null ? undefined : ownValue(transcribeWarnings, warning)) ?? 'transcribe.warnImage'

/** The payload as the user reads it: JSON pretty-printed with two spaces, other text as it is. */
export function previewText(payload: string): string {
  try {
    return JSON.stringify(JSON.parse(payload), null, 2)
  } catch {
    return payload
  }
}
