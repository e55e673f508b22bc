// A note's fragment as the AI quoted it: found again in the note's current text, and
// hashed so a fragment taken over once is recognised in later scans.

export interface FoundFragment {
  /** The text as it stands in the note. */
  text: string
  start: number
  end: number
}

const normalise = (fragment: string): string => fragment.normalize('NFC').replace(/\s+/gu, ' ').trim().toLowerCase()

const hex8 = (value: number): string => (value >>> 0).toString(16).padStart(8, '0')

/** 16 hex digits: FNV-1a and a multiplicative sum over the UTF-16 code units of the normalised text. */
export function fragmentHash(fragment: string): string {
  const text = normalise(fragment)
  let h1 = 2166136261
  let h2 = 16777619
  for (let index = 0; index < text.length; index++) {
    const unit = text.charCodeAt(index)
    h1 = Math.imul(h1 ^ unit, 16777619) >>> 0
    h2 = Math.imul((h2 + unit) >>> 0, 2246822507) >>> 0
  }
  return hex8(h1) + hex8(h2)
}

const escapeRegExp = (text: string): string => text.replace(/[.*+?^${}()|[\]\\]/gu, '\\$&')

/** The exact text first; failing that its words with any white space between them. Letter case counts. */
export function findFragment(text: string, fragment: string): FoundFragment | null {
  const wanted = fragment.trim()
  if (wanted === '') return null
  const exact = text.indexOf(wanted)
  if (exact >= 0) return { text: wanted, start: exact, end: exact + wanted.length }
  const words = wanted.split(/\s+/u).map(escapeRegExp)
  const match = new RegExp(words.join('\\s+'), 'u').exec(text)
  return match ? { text: match[0], start: match.index, end: match.index + match[0].length } : null
}
