// Names of facts in a language the caller chooses (reports, the timeline, AI
// requests). The interface uses `useFactLabel`, which goes by the catalogues.

import { ownValue } from '@/shell/lib/ownValue'
import type { DateLanguage } from '../dates/dateWords'
import { factTypeByTag } from './factTypes'

/** Report names of custom events, keyed by the custom type in lower case. */
export const CUSTOM_EVENT_LABELS: Readonly<Record<string, Readonly<Record<DateLanguage, string>>>> = {
  'birth registration': { nl: 'Geboorteaangifte', en: 'Birth registration' },
  'death registration': { nl: 'Overlijdensaangifte', en: 'Death registration' },
}

/** The type's name; for an EVEN with a custom type, that type's report name or the custom type itself. */
export function factTypeLabel(tag: string, customType?: string | null, language: DateLanguage = 'nl'): string {
  if (tag === 'EVEN' && customType?.trim()) {
    const known = ownValue(CUSTOM_EVENT_LABELS, customType.trim().toLowerCase())
    return known ? known[language] : customType
  }
  const type = factTypeByTag(tag)
  return type ? type[language] : tag
}
