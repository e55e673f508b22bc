import { describe, expect, it } from 'vitest'
import { exact, part } from '@/records/dates/dateBuilders.testing'
import { makePeriod, NO_DATE } from '@/records/dates'
import { commitPeriodSide, PendingPeriod, periodEnds } from './periodCommit'

describe('typing one side of a period', () => {
  it.each([
    ['a year as from', {}, 'from', '1965', makePeriod(part(1965))],
    ['a month in words as from', {}, 'from', 'mei 1965', makePeriod(part(1965, 5))],
    ['a to date after the from date', { from: part(1965) }, 'to', '12-8-1977', makePeriod(part(1965), part(1977, 8, 12))],
    ['the same day on both sides', { from: part(1965, 5, 1) }, 'to', '1-5-1965', makePeriod(part(1965, 5, 1), part(1965, 5, 1))],
    ['a from date emptied, keeping to', { from: part(1965), to: part(1977) }, 'from', '  ', makePeriod(undefined, part(1977))],
    ['the last side emptied', { to: part(1977) }, 'to', '', NO_DATE],
  ] as const)('stores %s', (_case, base, side, typed, stored) => {
    const answer = commitPeriodSide(base, side, typed)
    expect(answer).toMatchObject({ ok: true, date: stored })
  })

  it.each([
    ['a qualified date', {}, 'from', 'ca. 1965'],
    ['a range', {}, 'from', 'tussen 1960 en 1965'],
    ['words that are no date', {}, 'to', 'de oorlog'],
    ['a day that does not exist', {}, 'from', '30-2-1965'],
    ['a to date before the from date', { from: part(1965) }, 'to', '1960'],
    ['a from date after the to date', { to: part(1960, 3) }, 'from', '1-4-1960'],
  ] as const)('refuses %s', (_case, base, side, typed) => {
    expect(commitPeriodSide(base, side, typed)).toEqual({ ok: false })
  })

  it('reads the ends of a period only', () => {
    expect(periodEnds(makePeriod(part(1965), part(1977)))).toEqual({ from: part(1965), to: part(1977) })
    expect(periodEnds(exact(1965))).toEqual({})
  })
})

describe('sides typed while commits are on their way', () => {
  const start = { from: part(1965), to: part(1977) }
  const month = { from: part(1965, 5), to: part(1977) }
  const noFrom = { to: part(1977) }

  it('builds on what was sent last, also when an earlier reload arrives late', () => {
    const pending = new PendingPeriod()
    pending.sending(start, month)
    pending.sending(start, noFrom)
    pending.arrived(month)
    expect(pending.next(month)).toEqual(noFrom)
    pending.arrived(noFrom)
    expect(pending.next({ from: part(1800) })).toEqual({ from: part(1800) })
  })

  it('takes a value changed elsewhere, as by an undo', () => {
    const pending = new PendingPeriod()
    pending.sending(start, month)
    pending.arrived({ from: part(1950) })
    expect(pending.next({ from: part(1950) })).toEqual({ from: part(1950) })
  })
})
