// How the history panel sets out its entries: by local calendar day, newest first,
// each day titled today, yesterday or by its date, each entry with its time and an
// icon read from its type and label.

export interface DayGroup<T> {
  /** The local day as year, month and day. */
  day: string
  /** Noon of that local day, for its title. */
  date: Date
  entries: T[]
}

function localDay(date: Date): string {
  return `${date.getFullYear()}-${date.getMonth() + 1}-${date.getDate()}`
}

/** Consecutive entries of one local day form one group; a clock that went back gives the day twice. */
export function groupByDay<T>(entries: readonly T[], tsOf: (entry: T) => string): DayGroup<T>[] {
  const groups: DayGroup<T>[] = []
  for (const entry of entries) {
    const date = new Date(tsOf(entry))
    const day = localDay(date)
    const last = groups.at(-1)
    if (last && last.day === day) last.entries.push(entry)
    else groups.push({ day, date: new Date(date.getFullYear(), date.getMonth(), date.getDate(), 12), entries: [entry] })
  }
  return groups
}

export type DayTitle = { kind: 'today' } | { kind: 'yesterday' } | { kind: 'date'; text: string }

const dayMs = 86_400_000

export function dayTitle(group: DayGroup<unknown>, now: Date, locale: string): DayTitle {
  if (group.day === localDay(now)) return { kind: 'today' }
  if (group.day === localDay(new Date(now.getTime() - dayMs))) return { kind: 'yesterday' }
  return { kind: 'date', text: new Intl.DateTimeFormat(locale, { day: 'numeric', month: 'long', year: 'numeric' }).format(group.date) }
}

export function entryTime(ts: string, locale: string): string {
  return new Intl.DateTimeFormat(locale, { hour: '2-digit', minute: '2-digit' }).format(new Date(ts))
}

export type EntryIcon = 'merge' | 'add' | 'edit'

export function entryIcon(type: string, label: string): EntryIcon {
  const text = `${type} ${label}`.toLowerCase()
  if (text.includes('merge') || text.includes('samenvoeg')) return 'merge'
  if (text.includes('add') || text.includes('toegevoegd') || text.includes('create')) return 'add'
  return 'edit'
}
