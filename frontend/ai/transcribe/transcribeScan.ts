// One scan typed out by a vision model: the tiles are shown with the redacted request,
// the warning and the cost; only after a yes are they released and sent, once. The
// transcript becomes an open `transcript` proposal, saved as a note on accepting.
import { AiError } from '../core/AiError'
import { checkAiBudget } from '../core/budget'
import { aiCostEur, estimateAiCost, type AiCostEstimate } from '../core/cost'
import { assertImagesFit, imageTokens } from '../core/images'
import { failAiRunOnError, finishAiRun, startAiRun } from '../core/runs'
import { aiSpentThisMonth, recordAiUsage } from '../core/usage'
import { createAiProposals } from '../proposals/proposalRows'
import { releaseImage, type AiImage } from '../redaction'
import type { AiFeatureContext } from '../stores/ai'
import { transcriptionWarning, type TranscriptionWarning } from './queries/mediaContext'
import { transcriptionRequest } from './transcriptionRequest'
import { formatTranscript, transcriptLinesFromAnswer, type TranscriptLine } from './transcriptText'

export const transcribeFeature = 'transcribe'

export interface TranscriptionImage {
  mediaId: string
  original: { width: number; height: number }
  tiles: AiImage[]
  /** False only when the file goes unchanged. */
  resized: boolean
}

export interface TranscriptionConfirmation {
  payload: string
  images: readonly AiImage[]
  estimate: AiCostEstimate
  aboveLimit: boolean
  warning: TranscriptionWarning
}

export interface TranscribeOptions {
  mediaId: string
  image: TranscriptionImage
  confirm: (confirmation: TranscriptionConfirmation) => Promise<boolean>
  signal?: AbortSignal
}

export type TranscribeResult =
  | { status: 'done'; proposalId: string; lines: TranscriptLine[]; text: string; costEur: number }
  | { status: 'declined'; costEur: 0 }

export interface TranscriptPayload {
  mediaId: string
  text: string
}

export interface TranscriptEvidence {
  mediaId: string
  region: null
  tiles: number
  lines: number
  uncertain: number
}

export async function transcribeScan(context: AiFeatureContext, run: TranscribeOptions): Promise<TranscribeResult> {
  const { db, provider, settings, now } = context
  const { image, mediaId } = run
  if (!provider.capabilities.vision) throw new AiError('bad_request', 'this model cannot read images')
  if (image.mediaId !== mediaId) throw new Error('image belongs to another file')
  assertImagesFit(image)

  const model = settings.model
  const request = await transcriptionRequest(db, mediaId, image.tiles.length, { now, model })
  const estimate = estimateAiCost(request, model, image.tiles.reduce((sum, tile) => sum + imageTokens(tile.width, tile.height), 0))
  const budget = checkAiBudget(estimate.costEur, await aiSpentThisMonth(db, now), settings)
  if (!budget.ok) throw new AiError('budget', `monthly budget: €${budget.remainingEur.toFixed(2)} left`)
  const warning = await transcriptionWarning(db, mediaId, now)
  const answer = await run.confirm({ payload: request.payload.text, images: image.tiles, estimate, aboveLimit: budget.needsConfirm, warning })
  if (answer !== true || run.signal?.aborted) return { status: 'declined', costEur: 0 }
  const images = image.tiles.map((tile) => releaseImage(tile, { confirmed: true }))

  const runId = await startAiRun(db, { feature: transcribeFeature, model, now })
  return failAiRunOnError(db, runId, async () => {
    const reply = await provider.complete({ ...request, images })
    const usage = reply.usage
    const costEur = aiCostEur(model, usage.inputTokens, usage.outputTokens)
    await recordAiUsage(db, { runId, feature: transcribeFeature, model, ...usage, costEur, payload: request.payload, keepPayload: settings.keepPayloads, now })
    const lines = transcriptLinesFromAnswer(reply.json)
    if (!lines || !lines.some((line) => line.text.trim() !== '')) throw new AiError('bad_response', 'no transcript in the answer')
    const text = formatTranscript(lines, { model: reply.model || model, date: now })
    const uncertain = lines.filter((line) => line.uncertain).length
    const payload: TranscriptPayload = { mediaId, text }
    const evidence: TranscriptEvidence = { mediaId, region: null, tiles: images.length, lines: lines.length, uncertain }
    const [proposalId] = await createAiProposals(
      db,
      runId,
      [{ kind: 'transcript', targetType: 'media', targetId: mediaId, payload, evidence, confidence: 1 - uncertain / lines.length }],
      now,
    )
    await finishAiRun(db, runId, { status: 'done', usage, costEur })
    return { status: 'done', proposalId, lines, text, costEur }
  })
}
