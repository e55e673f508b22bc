// The connection through a program on this computer (Claude Code or Codex), which works
// with the user's own subscription. The program decides the answer's length itself, and
// a run is never repeated: it counts against the subscription's limits.
import { estimateTextTokens } from '../core/cost'
import type { AiAnswer, AiRequest } from '../core/request'
import type { AiCliKind, AiCliTransport, CliRunRequest, CliRunResult } from '../core/transport'
import type { AiProviderAdapter } from './AiProviderAdapter'
import { cutOff, declined } from './answerJson'
import { releasedImages } from './httpAdapter'
import { parseJsonAnswer } from './parseJsonAnswer'

export interface CliProviderOptions {
  kind: AiCliKind
  transport: AiCliTransport
  /** Claude Code's model ("sonnet", "haiku", "opus"); the program's default when absent. */
  model?: string
}

/** What a program is taken to read for an image when it reports no input tokens. */
const imageTokenEstimate = 1500

const programs = {
  claude: { id: 'claude-cli', label: 'Claude Code (CLI)', name: 'claude-code' },
  codex: { id: 'codex-cli', label: 'Codex (CLI)', name: 'codex' },
} as const

/** The adapter's model option goes along, never the request's own model. */
export function cliRunRequestFrom(request: AiRequest, model: string | undefined): CliRunRequest {
  return {
    system: request.system,
    text: request.payload.text,
    images: releasedImages(request),
    ...(request.schema ? { schema: request.schema } : {}),
    ...(model ? { model } : {}),
  }
}

export function cliAnswer(result: CliRunResult, request: AiRequest, name: string): AiAnswer {
  if (result.stopReason === 'max_tokens') throw cutOff()
  if (result.stopReason === 'refusal') throw declined()
  const images = request.images?.length ?? 0
  const usage = {
    inputTokens: result.inputTokens || estimateTextTokens(request.system) + estimateTextTokens(request.payload.text) + imageTokenEstimate * images,
    outputTokens: result.outputTokens || estimateTextTokens(result.text),
  }
  const answer = { usage, model: result.model ?? name, stopReason: result.stopReason === 'tool_use' ? 'end_turn' : result.stopReason }
  if (!request.schema) return { ...answer, text: result.text }
  return { ...answer, json: result.structured ?? parseJsonAnswer(result.text) }
}

export function cliProvider(options: CliProviderOptions): AiProviderAdapter {
  const program = programs[options.kind]
  const name = options.model || program.name
  return {
    id: program.id,
    label: program.label,
    capabilities: { vision: true, jsonSchema: true, maxInputTokens: 200_000 },
    async complete(request) {
      const result = await options.transport.run(request.payload, cliRunRequestFrom(request, options.model))
      return cliAnswer(result, request, name)
    },
  }
}

