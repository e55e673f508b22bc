import { describe, expect, it } from 'vitest'
import type { GenDate } from '@/records/dates'
import { lifespanText, yearOf } from './personYears'

const about1850: GenDate = { kind: 'about', date: { year: 1850 } }
const death1920: GenDate = { kind: 'exact', date: { year: 1920, month: 3, day: 11 } }

describe('yearOf', () => {
  it.each<[string, GenDate | null, number | null]>([
    ['no date', null, null],
    ['kind none', { kind: 'none' }, null],
    ['a single date', about1850, 1850],
    ['between takes its start', { kind: 'between', from: { year: 1850 }, to: { year: 1860 } }, 1850],
    ['a period without start takes its end', { kind: 'period', to: { year: 1870 } }, 1870],
    ['text takes its first four digits', { kind: 'text', text: 'zomer 1850 of 1851' }, 1850],
    ['text without a year', { kind: 'text', text: 'onbekend' }, null],
  ])('%s', (_, date, year) => expect(yearOf(date)).toBe(year))
})

describe('lifespanText', () => {
  it.each<[GenDate | null, GenDate | null, string]>([
    [about1850, null, '1850'],
    [null, death1920, '?–1920'],
    [about1850, death1920, '1850–1920'],
    [{ kind: 'text', text: 'rond 1850, of 1851' }, null, '1850'],
    [{ kind: 'none' }, { kind: 'text', text: 'jong' }, ''],
  ])('%j and %j give %s', (birth, death, text) => expect(lifespanText(birth, death)).toBe(text))
})
