// Token and cost estimates, made before a request is sent so the user can see and
// refuse what it may cost.
import { imageTokens } from './images'
import { eurPerUsd, findAiModel } from './models'
import type { AiRequest } from './request'

/** About four characters per token: rough, but the same on every screen that shows it. */
export function estimateTextTokens(text: string): number {
  return Math.ceil(text.length / 4)
}

/** The euro cost of the tokens; models outside the catalogue (command-line programs) cost nothing per token. */
export function aiCostEur(model: string, inputTokens: number, outputTokens: number): number {
  const entry = findAiModel(model)
  if (!entry) return 0
  return ((inputTokens * entry.inputUsdPerMTok + outputTokens * entry.outputUsdPerMTok) / 1_000_000) * eurPerUsd
}

export interface AiCostEstimate {
  model: string
  inputTokens: number
  /** The output limit asked for: the most the answer may cost. */
  outputTokens: number
  costEur: number
}

export function estimateAiCost(request: AiRequest, model: string, extraInputTokens = 0): AiCostEstimate {
  let inputTokens = estimateTextTokens(request.system) + estimateTextTokens(request.payload.text) + extraInputTokens
  if (request.schema) inputTokens += estimateTextTokens(JSON.stringify(request.schema))
  for (const image of request.images ?? []) inputTokens += imageTokens(image.width, image.height)
  const outputTokens = request.maxOutputTokens
  return { model, inputTokens, outputTokens, costEur: aiCostEur(model, inputTokens, outputTokens) }
}
