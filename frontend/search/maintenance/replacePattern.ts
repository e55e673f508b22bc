// Matching the find text of find and replace: always literally, optionally as a whole
// word (not touching a letter or digit of any script) and without regard to case.

export interface MatchOptions {
  wholeWord: boolean
  caseSensitive: boolean
}

const special = /[.*+?^${}()|[\]\\]/g

/** The pattern of every occurrence; null for an empty find text, which matches nothing. */
export function replacePattern(find: string, { wholeWord, caseSensitive }: MatchOptions): RegExp | null {
  if (find === '') return null
  const literal = find.replace(special, '\\$&')
  const source = wholeWord ? `(?<![\\p{L}\\p{N}])${literal}(?![\\p{L}\\p{N}])` : literal
  return new RegExp(source, caseSensitive ? 'gu' : 'giu')
}

/** The text with every match replaced; the replacement is taken as it stands, `$&` and all. */
export function replaceAll(value: string, pattern: RegExp, replacement: string): string {
  return value.replace(pattern, () => replacement)
}
