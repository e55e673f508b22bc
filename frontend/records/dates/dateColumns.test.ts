import { describe, expect, it } from 'vitest'
import { datePartFromText, datePartToText, genDateFromColumns, genDateToColumns, type DateColumnsRow } from './dateColumns'
import { makePeriod, NO_DATE, type GenDate } from './genDate'
import { between, exact, part, single, text } from './dateBuilders.testing'

describe('column text of a date part', () => {
  it.each([
    [part(850), '0850'],
    [part(1850, 3), '1850-03'],
    [part(1850, 3, 12), '1850-03-12'],
  ])('%j is %j and back', (date, stored) => {
    expect(datePartToText(date)).toBe(stored)
    expect(datePartFromText(stored)).toEqual(date)
  })

  it('trusts what is stored', () => {
    expect(datePartFromText('1850-02-30')).toEqual(part(1850, 2, 30))
  })
})

describe('genDateToColumns', () => {
  it.each<[GenDate, [string, string | null, string | null, string | null, number | null]]>([
    [NO_DATE, ['none', null, null, null, null]],
    [text('zomer'), ['text', null, null, 'zomer', null]],
    [single('about', 1850, 3), ['about', '1850-03', null, null, 2396818]],
    [between(part(1850), part(1851)), ['between', '1850', '1851', null, 2396942]],
    [makePeriod(part(850)), ['period', '0850', null, null, 2031517]],
    [makePeriod(null, part(1850)), ['period', null, '1850', null, 2396759]],
  ])('stores %j', (date, [kind, date1, date2, dateText, sortKey]) => {
    expect(genDateToColumns(date)).toEqual({
      date_kind: kind,
      date1,
      date2,
      date_text: dateText,
      sort_date: sortKey,
    })
  })

  it.each<GenDate>([
    NO_DATE,
    text('zomer'),
    exact(1850, 3, 12),
    single('calculated', 1850),
    between(part(1860), part(1850, 1)),
    makePeriod(part(1850), part(1860)),
    makePeriod(null, part(1860)),
  ])('reads %j back', (date) => {
    expect(genDateFromColumns(genDateToColumns(date))).toEqual(date)
  })
})

describe('genDateFromColumns', () => {
  it.each<[string, DateColumnsRow, GenDate]>([
    ['an empty row', {}, NO_DATE],
    ['a kind of null', { date_kind: null, date1: '1850' }, NO_DATE],
    ['text without its text', { date_kind: 'text' }, text('')],
    ['between without date2', { date_kind: 'between', date1: '1850' }, NO_DATE],
    ['a single kind without date1', { date_kind: 'about', date1: '' }, NO_DATE],
    ['a period without ends', { date_kind: 'period', date1: null, date2: '' }, NO_DATE],
    ['a single kind with a stray date2', { date_kind: 'before', date1: '1850', date2: '1860' }, single('before', 1850)],
    ['an unknown kind', { date_kind: 'someday', date1: '1850' }, NO_DATE],
  ])('reads %s', (_, row, expected) => {
    expect(genDateFromColumns(row)).toEqual(expected)
  })
})
