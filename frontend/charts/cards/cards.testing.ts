// A card with nothing known, to lay the fields of a test over.
import { NO_DATE } from '@/records/dates'
import type { ChartCard } from './cardTemplate'

export function blankCard(fields: Partial<ChartCard> = {}): ChartCard {
  return {
    id: 'p1',
    displayName: 'Jan Jansen',
    given: 'Jan',
    surname: 'Jansen',
    sex: 'M',
    birth: NO_DATE,
    baptism: NO_DATE,
    death: NO_DATE,
    burial: NO_DATE,
    birthPlace: '',
    deathPlace: '',
    residence: '',
    occupation: '',
    marriage: NO_DATE,
    childCount: 0,
    certainty: null,
    hasSource: false,
    religion: '',
    portrait: null,
    facts: {},
    ...fields,
  }
}

/** Key and values, so a test sees which text was asked for. */
export const echoT = (key: string, values?: Record<string, unknown>) => (values ? `${key}${JSON.stringify(values)}` : key)
