// Short builders for dates in tests.

import type { DatePart, GenDate, SingleDateKind } from './genDate'

export function part(year: number, month?: number, day?: number): DatePart {
  const result: DatePart = { year }
  if (month !== undefined) result.month = month
  if (day !== undefined) result.day = day
  return result
}

export function single(kind: SingleDateKind, year: number, month?: number, day?: number): GenDate {
  return { kind, date: part(year, month, day) }
}

export const exact = (year: number, month?: number, day?: number) => single('exact', year, month, day)

export function between(from: DatePart, to: DatePart): GenDate {
  return { kind: 'between', from, to }
}

export const text = (value: string): GenDate => ({ kind: 'text', text: value })
