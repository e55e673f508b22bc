// The lenient reading of a structured answer given as text: models wrap JSON in a
// code fence or a sentence often enough that a strict parse would waste answers.
import { AiError } from '../core/AiError'

const openingFence = /^```(?:json)?\s*/i
const closingFence = /\s*```$/

function tryParse(text: string): { value: unknown } | undefined {
  try {
    return { value: JSON.parse(text) }
  } catch {
    return undefined
  }
}

export function parseJsonAnswer(text: string): unknown {
  const unfenced = text.trim().replace(openingFence, '').replace(closingFence, '')
  const whole = tryParse(unfenced)
  if (whole) return whole.value
  const first = unfenced.indexOf('{')
  const last = unfenced.lastIndexOf('}')
  const inner = first >= 0 && last > first ? tryParse(unfenced.slice(first, last + 1)) : undefined
  if (inner) return inner.value
  throw new AiError('bad_response', 'no structured answer in the response')
}
