// The dates a transcript proposal may carry: a year, a month or a day, no more vague.
export interface PartialDate {
  year: number
  month?: number
  day?: number
}

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate()
}

export function parseTranscriptDate(text: string): PartialDate | null {
  const match = /^(\d{3,4})(?:-(\d{2})(?:-(\d{2}))?)?$/.exec(text.trim())
  if (!match) return null
  const year = Number(match[1])
  if (year < 800 || year > 2100) return null
  if (match[2] === undefined) return { year }
  const month = Number(match[2])
  if (month < 1 || month > 12) return null
  if (match[3] === undefined) return { year, month }
  const day = Number(match[3])
  return day >= 1 && day <= daysInMonth(year, month) ? { year, month, day } : null
}
