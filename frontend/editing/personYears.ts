// The years of a person's life as every person list shows them.
import { dateAnchor, formatGenDate, type GenDate } from '@/records/dates'

const fourDigits = /\d{4}/

/** The year a date stands for: the start of a range, the first four digits of a text date. */
export function yearOf(date: GenDate | null | undefined): number | null {
  if (!date) return null
  if (date.kind === 'text') {
    const found = fourDigits.exec(date.text)
    return found ? Number(found[0]) : null
  }
  return dateAnchor(date)?.year ?? null
}

/** 1850–1920, 1850, ?–1920, or empty when neither date has a year. */
export function lifespanText(birth: GenDate | null | undefined, death: GenDate | null | undefined): string {
  const born = yearOf(birth)
  const died = yearOf(death)
  if (born === null && died === null) return ''
  return `${born ?? '?'}${died === null ? '' : `–${died}`}`
}

/** The short Dutch form of a date, empty for none. */
export function shortDateText(date: GenDate | null | undefined): string {
  return date ? formatGenDate(date, 'nl', 'short') : ''
}
