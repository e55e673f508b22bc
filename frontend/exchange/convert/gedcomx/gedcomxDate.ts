// GEDCOM X formal dates (simple dates, ranges, approximate dates) as GEDCOM dates.

import { isoDateToGedcom } from '../../gedcom'

function part(text: string): string | null {
  const withoutSign = text.startsWith('+') ? text.slice(1) : text
  const time = withoutSign.indexOf('T')
  return isoDateToGedcom(time < 0 ? withoutSign : withoutSign.slice(0, time))
}

export function gedcomxDateToGedcom(formal: string): string | null {
  const approximate = formal.startsWith('A')
  const text = approximate ? formal.slice(1) : formal
  const slash = text.indexOf('/')
  if (slash < 0) {
    const date = part(text)
    return date === null ? null : approximate ? `ABT ${date}` : date
  }
  const startText = text.slice(0, slash)
  const endText = text.slice(slash + 1)
  if (approximate || endText.startsWith('P')) return null
  const start = startText === '' ? null : part(startText)
  const end = endText === '' ? null : part(endText)
  if (start !== null && end !== null) return `BET ${start} AND ${end}`
  if (startText === '' && end !== null) return `BEF ${end}`
  if (start !== null && endText === '') return `AFT ${start}`
  return null
}
