// LIKE patterns from the user's text: the text's own backslashes, percent signs and
// underscores match only themselves. Use with "LIKE ? ESCAPE '\'".

export function escapeLike(text: string): string {
  return text.replace(/[\\%_]/g, (sign) => `\\${sign}`)
}

/** Matches names that hold the text anywhere. */
export function containsPattern(text: string): string {
  return `%${escapeLike(text)}%`
}

/** Matches names that begin with the text. */
export function prefixPattern(text: string): string {
  return `${escapeLike(text)}%`
}
