// A person's life as the palette writes it: the birth year, then the death date in
// short Dutch form unless there is none.
import { yearOf, shortDateText } from '../personYears'
import type { GenDate } from '@/records/dates'

export function lifeLine(birth: GenDate, death: GenDate): string {
  const born = yearOf(birth)
  const bornText = born === null ? '' : String(born)
  return death.kind === 'none' ? bornText : `${bornText} – ${shortDateText(death)}`
}
