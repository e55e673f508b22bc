// Reading a provider's answer body: JSON, but of a shape we never trust blindly.
import { AiError } from '../core/AiError'

export type JsonObject = Record<string, unknown>

export function asObject(value: unknown): JsonObject | undefined {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as JsonObject) : undefined
}

export function asArray(value: unknown): unknown[] {
  return Array.isArray(value) ? value : []
}

/** A token count as reported, 0 when absent or not a number. */
export function countOf(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0
}

export function textOf(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined
}

/** The answer body as a JSON object; anything else is an answer we cannot read. */
export function parseAnswerBody(body: string): JsonObject {
  let parsed: unknown
  try {
    parsed = JSON.parse(body)
  } catch {
    throw new AiError('bad_response', 'answer is not JSON')
  }
  const object = asObject(parsed)
  if (!object) throw new AiError('bad_response', 'answer is not JSON')
  return object
}

/** The JSON body of an error reply, or nothing when it is not JSON. */
export function parseErrorBody(body: string): JsonObject | undefined {
  try {
    return asObject(JSON.parse(body))
  } catch {
    return undefined
  }
}

export const declined = () => new AiError('bad_response', 'the model declined to answer')
export const cutOff = () => new AiError('truncated', 'the answer was cut off')
