import { translateOr, type Translator } from './lookup'

/** A stored custom fact type as people read it: underscores count as blanks. */
function readable(text: string): string {
  return text.replace(/_/g, ' ').trim()
}

/** The catalogue key of a custom fact type: "Military service" and "military_service" → `facts.custom.military_service`. */
export function customFactKey(text: string): string {
  return `facts.custom.${readable(text).toLowerCase().replace(/[^a-z0-9]+/g, '_')}`
}

/** The label of a custom fact type: its catalogue text when the slug is a known one, else the text itself with a capital first letter. */
export function customFactLabel(translator: Translator, text: string): string {
  const own = readable(text)
  return translateOr(translator, customFactKey(text), own.charAt(0).toUpperCase() + own.slice(1))
}
