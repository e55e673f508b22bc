// A GEDCOM date and time (CHAN, _NEW) as a timestamp; the time is taken as UTC.

import { monthFromGedcomWord } from '@/records/dates'

const DATE = /^(\d{1,2})\s+([A-Za-z]{3})\s+(\d{4})$/
const TIME = /^(\d{1,2}):(\d{2})(?::(\d{2}))?/

export function gedcomDateTimeToIso(dateText: string, timeText?: string | null): string | null {
  const date = DATE.exec(dateText.trim())
  if (!date) return null
  const month = monthFromGedcomWord(date[2].toUpperCase())
  if (month === undefined) return null
  const time = TIME.exec(timeText?.trim() ?? '')
  const clock = time ? `${time[1].padStart(2, '0')}:${time[2]}:${time[3] ?? '00'}` : '00:00:00'
  const two = (n: number | string) => String(n).padStart(2, '0')
  return `${date[3]}-${two(month)}-${two(date[1])}T${clock}.000Z`
}
