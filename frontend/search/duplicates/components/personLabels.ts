// How the duplicates panel and the merge dialog write persons: the short date in the
// interface language and the life span after a name.
import { formatGenDate, type DateLanguage, type GenDate } from '@/records/dates'
import type { PersonSummary } from '@/records/persons/queries/personSummaries'

export function dateLanguageOf(locale: string): DateLanguage {
  return locale === 'en' ? 'en' : 'nl'
}

export function shortDate(date: GenDate, locale: string): string {
  return formatGenDate(date, dateLanguageOf(locale), 'short')
}

/** " (birth – death)", leaving out an empty side; nothing when both are empty. */
export function lifeSpan(summary: PersonSummary, locale: string): string {
  const birth = shortDate(summary.birth, locale)
  const death = shortDate(summary.death, locale)
  if (!birth && !death) return ''
  return ` (${[birth, death].filter(Boolean).join(' – ')})`
}
