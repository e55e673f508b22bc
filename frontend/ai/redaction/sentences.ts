// Leaving out whole sentences: a sentence that names a protected person may say more
// about him or her than the name alone, so in the leaving-out mode it goes as a whole.

export interface TextSpan {
  start: number
  end: number
}

const sentenceEnd = /[.!?;\n\r\u2028\u2029]/u
const whiteSpace = /\s/u

/** The sentences of the text: each ends after a stop, a semicolon or a line break; the white space after it belongs to none. */
export function sentenceSpans(text: string): TextSpan[] {
  const spans: TextSpan[] = []
  let start = 0
  let at = 0
  while (at < text.length) {
    if (!sentenceEnd.test(text[at])) {
      at++
      continue
    }
    spans.push({ start, end: at + 1 })
    at++
    while (at < text.length && whiteSpace.test(text[at])) at++
    start = at
  }
  if (start < text.length) spans.push({ start, end: text.length })
  return spans
}

/**
 * The text without every sentence that a hit touches (a hit may run across sentences,
 * as "J. van Dijk" does), the rest joined by single blanks; null when nothing is left.
 */
export function withoutSentences(text: string, hits: readonly TextSpan[]): string | null {
  const kept = sentenceSpans(text)
    .filter((sentence) => !hits.some((hit) => hit.start < sentence.end && hit.end > sentence.start))
    .map((sentence) => text.slice(sentence.start, sentence.end).trim())
    .filter((sentence) => sentence !== '')
  const joined = kept.join(' ').trim()
  return joined === '' ? null : joined
}
