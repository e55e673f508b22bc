import { describe, expect, it } from 'vitest'
import { dayTitle, entryIcon, entryTime, groupByDay } from './historyDays'

const at = (year: number, month: number, day: number, hour = 12, minute = 0) => new Date(year, month - 1, day, hour, minute)
const entry = (date: Date) => ({ ts: date.toISOString() })

describe('grouping the history by day', () => {
  it('keeps consecutive entries of one local day together and starts a group at each new day', () => {
    const entries = [at(2026, 12, 16, 9), at(2026, 12, 16, 0, 5), at(2026, 12, 15, 23, 59), at(2026, 12, 16, 8)].map(entry)
    const groups = groupByDay(entries, (item) => item.ts)
    expect(groups.map((group) => [group.day, group.entries.length])).toEqual([
      ['2026-12-16', 2],
      ['2026-12-15', 1],
      ['2026-12-16', 1],
    ])
  })

  it('titles today, yesterday and other days by their date in the locale', () => {
    const now = at(2026, 3, 13, 8)
    const [today, yesterday, older] = groupByDay([at(2026, 3, 13, 1), at(2026, 3, 12, 23), at(2024, 3, 12)].map(entry), (item) => item.ts)
    expect(dayTitle(today, now, 'nl')).toEqual({ kind: 'today' })
    expect(dayTitle(yesterday, now, 'nl')).toEqual({ kind: 'yesterday' })
    expect(dayTitle(older, now, 'nl')).toEqual({ kind: 'date', text: '12 maart 2024' })
    expect(dayTitle(older, now, 'en')).toEqual({ kind: 'date', text: 'March 12, 2024' })
  })

  it('shows times with two-digit hours and minutes', () => {
    expect(entryTime(at(2026, 1, 2, 7, 5).toISOString(), 'nl')).toBe('07:05')
  })
})

describe('the icon of an entry', () => {
  it.each([
    ['branch.merge', 'Branch samengevoegd', 'merge'],
    ['x', 'Samenvoegen van personen', 'merge'],
    ['person.create', 'Persoon toegevoegd: Jan', 'add'],
    ['name.add', 'Naam', 'add'],
    ['person.updateFields', 'Persoonsgegevens gewijzigd', 'edit'],
  ])('%s "%s" gives %s', (type, label, icon) => {
    expect(entryIcon(type, label)).toBe(icon)
  })
})
