// The small rules every generator shares: the subject check, the generation cap,
// generation headings and the two child-numbering systems.
import { heading, type HeadingBlock } from '../document/reportDocument'
import type { ReportContext } from '../settings/reportContext'
import { inLocale, type ReportSettings } from '../settings/reportSettings'

export const maxGenerations = 40

export function requirePerson(context: Pick<ReportContext, 'personId'>): string {
  if (!context.personId) throw new Error('this report needs a person')
  return context.personId
}

export function clampGenerations(value: unknown, fallback: number): number {
  const wanted = typeof value === 'number' && value > 0 ? value : fallback
  return Math.min(wanted, maxGenerations)
}

const numerals: readonly [number, string][] = [
  [1000, 'M'], [900, 'CM'], [500, 'D'], [400, 'CD'], [100, 'C'], [90, 'XC'], [50, 'L'], [40, 'XL'], [10, 'X'], [9, 'IX'], [5, 'V'], [4, 'IV'], [1, 'I'],
]

export function romanNumeral(n: number): string {
  let rest = Math.max(1, Math.trunc(n))
  let text = ''
  for (const [value, letters] of numerals) {
    while (rest >= value) {
      text += letters
      rest -= value
    }
  }
  return text
}

/** "Generatie III"; the subject's generation is 0. */
export function generationHeading(settings: Pick<ReportSettings, 'locale'>, generation: number, suffix = ''): HeadingBlock {
  return heading(2, `${inLocale(settings, 'Generatie', 'Generation')} ${romanNumeral(generation + 1)}${suffix}`)
}

const henryDigits = '123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ'

/**
 * d'Aboville: 1.2.10; Henry: one character per child, 1 to 9 and A (10) to Z (35).
 * Henry has no character beyond the 35th child; later children get theirs in parentheses.
 */
export function childNumber(style: string, parent: string, k: number): string {
  if (style === 'aboville') return `${parent}.${k}`
  return k <= henryDigits.length ? `${parent}${henryDigits[k - 1]}` : `${parent}(${k})`
}
