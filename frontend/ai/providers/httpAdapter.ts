// The road every HTTP provider shares: pick the model, build the body, send it with
// retries through the transport, judge the status, read the answer.
import { assertReleasedImage, type ReleasedImage } from '../redaction/sealedPayload'
import { findAiModel } from '../core/models'
import type { AiAnswer, AiRequest } from '../core/request'
import { withAiRetries, type ReplyJudge } from '../core/retries'
import type { AiHttpRequest, AiProviderName } from '../core/transport'
import type { AiCapabilities, AiProviderAdapter, HttpProviderOptions } from './AiProviderAdapter'

export interface HttpProviderFormat {
  id: AiProviderName
  label: string
  defaultModel: string
  /** The context size of a model outside the catalogue. */
  fallbackInputTokens: number
  /** Left out of the request for Anthropic: the back end then takes Anthropic. */
  sendsProvider: boolean
  /** The API path; may refuse the model before anything is sent. */
  path(model: string): string
  body(request: AiRequest, model: string): unknown
  judge: ReplyJudge
  read(body: string, request: AiRequest, model: string): AiAnswer
}

export function capabilitiesOf(model: string, fallbackInputTokens: number): AiCapabilities {
  const entry = findAiModel(model)
  return { vision: entry?.vision ?? true, jsonSchema: true, maxInputTokens: entry?.contextTokens ?? fallbackInputTokens }
}

/** The request's images, each checked to have been released by the user first. */
export function releasedImages(request: AiRequest): readonly ReleasedImage[] {
  const images = request.images ?? []
  for (const image of images) assertReleasedImage(image)
  return images
}

export function httpProvider(format: HttpProviderFormat, options: HttpProviderOptions): AiProviderAdapter {
  const adapterModel = options.model ?? format.defaultModel
  return {
    id: format.id,
    label: format.label,
    capabilities: capabilitiesOf(adapterModel, format.fallbackInputTokens),
    async complete(request) {
      const model = request.model || adapterModel
      const httpRequest: AiHttpRequest = {
        ...(format.sendsProvider ? { provider: format.id } : {}),
        ...(options.endpoint ? { endpoint: options.endpoint } : {}),
        path: format.path(model),
        body: format.body(request, model),
      }
      const reply = await withAiRetries(options.transport, request.payload, httpRequest, format.judge, options)
      return format.read(reply.body, request, model)
    },
  }
}
