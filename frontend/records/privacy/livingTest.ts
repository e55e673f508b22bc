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

export interface LivingTestPerson {
  privacy: string | null
  living: number | null
  facts: readonly VitalYear[]
}

// Of several facts of a kind the most recent year counts, so that the verdict does not
// hang on the order the facts come in, and a later record of a birth or death is
// never outweighed by an earlier one.
function latestYear(facts: readonly VitalYear[], tags: ReadonlySet<string>): number | null {
  let latest: number | null = null
  for (const fact of facts) {
    if (tags.has(fact.type) && fact.year !== null && (latest === null || fact.year > latest)) latest = fact.year
  }
  return latest
}

/** Whether the person is protected at the moment (its UTC calendar year counts). Never fails. */
export function isProtected(person: LivingTestPerson, rules: PrivacyRules, moment: Date): boolean {
  if (person.privacy === 'private') return true
  if (person.privacy === 'public') return false
  if (person.living === 1) return true
  const year = moment.getUTCFullYear()
  if (person.living === 0 || person.facts.some((fact) => deathTypeTags.has(fact.type))) {
    const death = latestYear(person.facts, deathTypeTags)
    return rules.deceasedWithinYears > 0 && death !== null && year - death < rules.deceasedWithinYears
  }
  const birth = latestYear(person.facts, birthTypeTags)
  return birth === null || year - birth < rules.livingWithinYears
}

/** The year at the start of a stored date part ("1850-03-12", "0850", "-044"), or null. */
export function yearOfDatePart(text: string | null): number | null {
  const match = text === null ? null : /^-?\d{3,4}/.exec(text)
  return match ? Number(match[0]) : null
}
