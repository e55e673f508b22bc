// Finds name forms in free text: case-insensitive, any run of white space where a form
// has a blank, never inside a longer word, left to right, the longest form first.
// A single regular expression with one alternative per form would do the same, but
// a large tree has hundreds of thousands of forms, which such an expression cannot
// compile in reasonable time; forms are looked up by text instead.

const whiteSpace = /\s/u
const whiteSpaceRuns = /\s+/gu
const letterOrDigit = /[\p{L}\p{N}]/u

function lowerEach(text: string): string {
  let lowered = ''
  for (const char of text) lowered += char.toLocaleLowerCase()
  return lowered
}

/** Trimmed, each run of white space one blank, lowercased: the form in which names are compared. */
export function normaliseForm(text: string): string {
  return lowerEach(text.trim().replace(whiteSpaceRuns, ' '))
}

export interface FormMatch {
  /** Position in the searched text where the match begins. */
  start: number
  /** Position just after the match. */
  end: number
  /** The normalised form that matched. */
  form: string
}

/** The text as forms are compared, with each of its code units traced back to the original text. */
interface FoldedText {
  text: string
  from: number[]
  to: number[]
}

function foldText(text: string): FoldedText {
  let folded = ''
  const from: number[] = []
  const to: number[] = []
  let at = 0
  while (at < text.length) {
    const char = String.fromCodePoint(text.codePointAt(at)!)
    let end = at + char.length
    if (whiteSpace.test(char)) {
      while (end < text.length && whiteSpace.test(text[end])) end++
      folded += ' '
      from.push(at)
      to.push(end)
    } else {
      const lowered = char.toLocaleLowerCase()
      folded += lowered
      for (let unit = 0; unit < lowered.length; unit++) {
        from.push(at)
        to.push(end)
      }
    }
    at = end
  }
  return { text: folded, from, to }
}

function letterOrDigitBefore(text: string, at: number): boolean {
  if (at === 0) return false
  const low = text.charCodeAt(at - 1)
  const start = low >= 0xdc00 && low <= 0xdfff && at >= 2 ? at - 2 : at - 1
  return letterOrDigit.test(String.fromCodePoint(text.codePointAt(start)!))
}

function letterOrDigitAt(text: string, at: number): boolean {
  return at < text.length && letterOrDigit.test(String.fromCodePoint(text.codePointAt(at)!))
}

export class FormMatcher {
  private readonly forms: ReadonlySet<string>
  /** For each first code unit of a form, the lengths of the forms that begin with it, longest first. */
  private readonly lengths = new Map<string, number[]>()

  /** `forms` must be normalised (see `normaliseForm`); empty ones are passed over. */
  constructor(forms: Iterable<string>) {
    this.forms = new Set([...forms].filter((form) => form !== ''))
    for (const form of this.forms) {
      const lengths = this.lengths.get(form[0]) ?? []
      if (!lengths.includes(form.length)) lengths.push(form.length)
      this.lengths.set(form[0], lengths)
    }
    for (const lengths of this.lengths.values()) lengths.sort((a, b) => b - a)
  }

  get isEmpty(): boolean {
    return this.forms.size === 0
  }

  /** Every occurrence of a form, left to right, none overlapping another. */
  matches(text: string): FormMatch[] {
    if (this.isEmpty) return []
    const folded = foldText(text)
    const found: FormMatch[] = []
    let at = 0
    while (at < folded.text.length) {
      const match = this.matchAt(text, folded, at)
      if (match) {
        found.push(match.found)
        at = match.next
      } else {
        at++
      }
    }
    return found
  }

  private matchAt(text: string, folded: FoldedText, at: number): { found: FormMatch; next: number } | null {
    const lengths = this.lengths.get(folded.text[at])
    // A form starts at the start of a character of the text, after no letter or digit.
    if (!lengths || (at > 0 && folded.from[at] === folded.from[at - 1])) return null
    const start = folded.from[at]
    if (letterOrDigitBefore(text, start)) return null
    for (const length of lengths) {
      const next = at + length
      if (next > folded.text.length) continue
      if (next < folded.text.length && folded.from[next] === folded.from[next - 1]) continue
      const form = folded.text.slice(at, next)
      if (!this.forms.has(form)) continue
      const end = folded.to[next - 1]
      if (letterOrDigitAt(text, end)) continue
      return { found: { start, end, form }, next }
    }
    return null
  }
}

/** The text with each match replaced by what `replacement` gives for it. */
export function replaceMatches<M extends { start: number; end: number }>(text: string, matches: readonly M[], replacement: (match: M) => string): string {
  let result = ''
  let at = 0
  for (const match of matches) {
    result += text.slice(at, match.start) + replacement(match)
    at = match.end
  }
  return result + text.slice(at)
}
