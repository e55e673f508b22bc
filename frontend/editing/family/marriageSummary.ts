// The one-line summary under a partner group's heading: date, town and both ages.
import { dateDifference, formatGenDate, type GenDate } from '@/records/dates'
import type { FamilyFact } from '@/records/family/queries'

type Translate = (key: string, values: Record<string, unknown>) => string

/** The ages at the marriage, as far as both births allow. */
function marriageAges(date: GenDate, personBirth: GenDate | undefined, partnerBirth: GenDate | undefined, t: Translate): string {
  if (date.kind === 'none') return ''
  const age = (birth: GenDate | undefined) => (birth ? (dateDifference(birth, date)?.years ?? null) : null)
  const own = age(personBirth)
  const partner = age(partnerBirth)
  if (own !== null && partner !== null) return t('family.marriageAges', { a: own, b: partner })
  if (own !== null) return t('family.marriageAge', { n: own })
  if (partner !== null) return t('family.marriageAgePartner', { n: partner })
  return ''
}

/** Empty without a marriage; otherwise the short Dutch date, the first part of the place, the ages. */
export function marriageSummary(
  marriage: Pick<FamilyFact, 'date' | 'placePath'> | null,
  personBirth: GenDate | undefined,
  partnerBirth: GenDate | undefined,
  t: Translate,
): string {
  if (!marriage) return ''
  const town = marriage.placePath?.split(',')[0].trim() ?? ''
  return [formatGenDate(marriage.date), town, marriageAges(marriage.date, personBirth, partnerBirth, t)].filter((part) => part !== '').join(' · ')
}
