// Puts the real names back into an answer before anything is shown or stored.
import { ownValue } from '@/shell/lib/ownValue'
import { FormMatcher, normaliseForm, replaceMatches } from './formMatcher'
import type { AiPayloadMapping } from './payloadMapping'

function restoreIn(value: unknown, matcher: FormMatcher, realOf: ReadonlyMap<string, string>): unknown {
  if (typeof value === 'string') {
    const hits = matcher.matches(value)
    return hits.length === 0 ? value : replaceMatches(value, hits, (hit) => realOf.get(hit.form) ?? value.slice(hit.start, hit.end))
  }
  if (Array.isArray(value)) return value.map((item) => restoreIn(item, matcher, realOf))
  if (typeof value === 'object' && value !== null && Object.getPrototypeOf(value) === Object.prototype) {
    const copy: Record<string, unknown> = {}
    for (const [key, item] of Object.entries(value)) copy[key] = restoreIn(item, matcher, realOf)
    return copy
  }
  return value
}

/**
 * The value with every pseudonym of the mapping, in any string at any depth, replaced
 * by what it stands for. Arrays and plain objects are copied (keys stay as they are);
 * other values pass unchanged. "Persoon A" inside "Persoon AB" is left alone.
 */
export function restorePseudonyms<T>(value: T, mapping: Pick<AiPayloadMapping, 'pseudonyms'>): T {
  const realOf = new Map<string, string>()
  for (const pseudonym of Object.keys(mapping.pseudonyms)) realOf.set(normaliseForm(pseudonym), ownValue(mapping.pseudonyms, pseudonym)!)
  if (realOf.size === 0) return value
  return restoreIn(value, new FormMatcher(realOf.keys()), realOf) as T
}
