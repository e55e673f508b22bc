// What the person card's header says about a person beyond the stored fields: the
// current occupation, the years with the age, and the one kinship badge.
import { dateDifference, type DateLanguage, type GenDate } from '@/records/dates'
import type { FactView } from '@/records/facts/queries'
import { yearOnlyText } from './personListColumns'
import { yearOf } from './personYears'

/** The description of the occupation with the latest year; undated ones count as earliest, ties go to the first. */
export function currentOccupation(facts: readonly Pick<FactView, 'type' | 'description' | 'date'>[]): string | null {
  let best: { year: number; description: string } | null = null
  for (const fact of facts) {
    if (fact.type !== 'OCCU' || !fact.description) continue
    const year = yearOf(fact.date) ?? -1
    if (!best || year > best.year) best = { year, description: fact.description }
  }
  return best?.description ?? null
}

const qualifiedKinds: ReadonlySet<GenDate['kind']> = new Set(['about', 'before', 'after', 'estimated', 'calculated'])

/** The year of a date, with its qualifier when it has one: a year that is only about right must say so. */
function headerYear(date: GenDate | undefined, language: DateLanguage): string | null {
  if (date && qualifiedKinds.has(date.kind)) return yearOnlyText(date, language)
  return yearOf(date)?.toString() ?? null
}

/** "1850 – 1920", "ca. 1850 – na 1920", "1850 –", "? – 1920", or empty; the whole years lived when both dates allow and asked. */
export function headerYears(
  birth: GenDate | undefined,
  death: GenDate | undefined,
  withAge: boolean,
  language: DateLanguage = 'nl',
): { years: string; age: number | null } {
  const born = headerYear(birth, language)
  const died = headerYear(death, language)
  if (born === null && died === null) return { years: '', age: null }
  const years = `${born ?? '?'} – ${died ?? ''}`.trim()
  const age = withAge && birth && death ? (dateDifference(birth, death)?.years ?? null) : null
  return { years, age }
}

export type KinshipBadge = { kind: 'reference'; n: string } | { kind: 'kekule'; n: string } | { kind: 'descendant' }

export interface KinshipFacts {
  isReference: boolean
  /** The person's Kekule numbers, ascending; empty when the person is no known ancestor. */
  kekules: readonly number[]
  isDescendant: boolean
}

/** At most one badge: the reference person, else the Kekule numbers when shown, else descent. */
export function kinshipBadge({ isReference, kekules, isDescendant }: KinshipFacts, showKekule: boolean): KinshipBadge | null {
  if (isReference) return { kind: 'reference', n: kekules.length > 0 ? kekules.join(', ') : '1' }
  if (showKekule && kekules.length > 0) return { kind: 'kekule', n: kekules.join(', ') }
  return isDescendant ? { kind: 'descendant' } : null
}
