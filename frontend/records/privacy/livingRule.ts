// The one rule that decides whether a person is protected: treated as living or
// private wherever tree data leaves the machine or is published.
import type { PrivacyRules } from '@/tree/schema/keys'

export type { PrivacyRules }

export const defaultPrivacyRules: Readonly<PrivacyRules> = { livingWithinYears: 110, deceasedWithinYears: 0 }

export const deathTypeTags: ReadonlySet<string> = new Set(['DEAT', 'BURI', 'CREM'])

/** Only these count as a birth; other baptism-like facts (CHRA, BLES, CONF) do not. */
export const birthTypeTags: ReadonlySet<string> = new Set(['BIRT', 'CHR', 'BAPM'])

export interface VitalYear {
  type: string
  year: number | null
}

export interface LivingRulePerson {
  privacy: string | null
  living: number | null
  facts: readonly VitalYear[]
}

/** What the rule needs of a person's facts. */
export interface VitalSummary {
  /** The person has a death-type fact, dated or not. */
  deceased: boolean
  deathYear: number | null
  birthYear: number | null
}

export function emptyVitalSummary(): VitalSummary {
  return { deceased: false, deathYear: null, birthYear: null }
}

/**
 * Takes the next fact of the person, in fact order, into the summary; facts of other
 * types change nothing. The first fact of a kind that has a year gives that kind's year.
 */
export function addVitalFact(summary: VitalSummary, type: string, year: number | null): void {
  if (deathTypeTags.has(type)) {
    summary.deceased = true
    summary.deathYear ??= year
  } else if (birthTypeTags.has(type)) {
    summary.birthYear ??= year
  }
}

/** The rule on a person whose facts are already summed up. */
export function isProtectedSummary(
  privacy: string | null,
  living: number | null,
  facts: VitalSummary,
  rules: PrivacyRules,
  moment: Date,
): boolean {
  if (privacy === 'private') return true
  if (privacy === 'public') return false
  if (living === 1) return true
  const year = moment.getUTCFullYear()
  if (living === 0 || facts.deceased) {
    return rules.deceasedWithinYears > 0 && facts.deathYear !== null && year - facts.deathYear < rules.deceasedWithinYears
  }
  return facts.birthYear === null || year - facts.birthYear < rules.livingWithinYears
}

/**
 * Whether the person is protected at the moment (its UTC calendar year counts). The facts
 * come in the person's fact order, which decides between facts of one kind. Never fails.
 */
export function isProtected(person: LivingRulePerson, rules: PrivacyRules, moment: Date): boolean {
  const summary = emptyVitalSummary()
  for (const fact of person.facts) addVitalFact(summary, fact.type, fact.year)
  return isProtectedSummary(person.privacy, person.living, summary, rules, moment)
}

/** The year at the start of a stored date part ("1850-03-12", "0850", "-044"), or null. */
export function yearOfDatePart(text: string | null): number | null {
  const match = text === null ? null : /^-?\d{3,4}/.exec(text)
  return match ? Number(match[0]) : null
}
