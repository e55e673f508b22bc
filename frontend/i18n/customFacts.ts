import { translateOr, type Translator } from './lookup'

/** The catalogue key of a custom fact type: "Military service" → `facts.custom.military_service`. */
export function customFactKey(text: string): string {
  const slug = text.trim().toLowerCase().replace(/[^a-z0-9]+/g, '_')
  return `facts.custom.${slug}`
}

/**
 * The label of a custom fact type: its catalogue text when the slug is a known
 * one, else the stored text with blanks for underscores and a capital first letter.
 */
export function customFactLabel(translator: Translator, text: string): string {
  const spaced = text.replace(/_/g, ' ')
  return translateOr(translator, customFactKey(text), spaced.charAt(0).toUpperCase() + spaced.slice(1))
}
