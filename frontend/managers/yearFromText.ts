/**
 * A typed year: the whole number the text begins with (blanks and a sign allowed
 * before it); nothing for an empty text, a text that does not begin with a number, or 0.
 */
export function yearFromText(text: string): number | null {
  const match = /^\s*([+-]?\d+)/.exec(text)
  if (!match) return null
  const year = Number.parseInt(match[1]!, 10)
  return year === 0 ? null : year
}
