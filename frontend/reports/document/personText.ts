// The texts a report writes of a person: the name as privacy allows, life years,
// fact texts and the lines of an entry.
import { formatGenDate, type GenDate } from '@/records/dates'
import { dateLanguage, inLocale, type ReportSettings } from '../settings/reportSettings'
import type { ReportFact, ReportPerson, ReportView } from '../view/reportPerson'
import { reportSymbols } from './reportDocument'

type Settings = Pick<ReportSettings, 'locale' | 'certainty' | 'sources'>

export const privateLabel = (settings: Pick<ReportSettings, 'locale'>) => inLocale(settings, 'Privé', 'Private')

export function shownName(settings: Pick<ReportSettings, 'locale'>, person: ReportPerson): string {
  return person.hidden === 'label' || person.hidden === 'omit' ? privateLabel(settings) : person.name
}

export function nameOrUnknown(settings: Pick<ReportSettings, 'locale'>, person: ReportPerson | undefined | null): string {
  return person ? shownName(settings, person) : '?'
}

/** A date in the report's language and date style. */
export function dateText(settings: Pick<ReportSettings, 'locale' | 'dateStyle'>, date: GenDate): string {
  return formatGenDate(date, dateLanguage(settings), settings.dateStyle)
}

/** Four digits of the short English date: years below 1000 give none. */
export function yearOf(date: ReportPerson['birth']): string {
  return /\d{4}/.exec(formatGenDate(date, 'en', 'short'))?.[0] ?? ''
}

/** "1850 – 1920", "1850 –", "– 1920" or empty. */
export function lifeYears(person: ReportPerson): string {
  if (person.hidden !== 'none') return ''
  const born = yearOf(person.birth)
  const died = yearOf(person.death)
  if (!born && !died) return ''
  return `${born} – ${died}`.trim()
}

function certaintyDots(certainty: number): string {
  const filled = Math.max(0, Math.min(3, Math.trunc(certainty)))
  return '●'.repeat(filled) + '○'.repeat(3 - filled)
}

export function factText(settings: Settings, fact: ReportFact): string {
  let text = [fact.dateText, fact.place, fact.description].filter((part) => part !== '').join(' ')
  if (fact.cause) text += ` (${fact.cause})`
  if (settings.certainty && fact.certainty < 3) text += ` ${certaintyDots(fact.certainty)}`
  if (settings.sources && fact.notes.length > 0) text += ` [${fact.notes.join(', ')}]`
  return text.trim()
}

const vitalSymbols: Readonly<Record<string, string>> = {
  BIRT: reportSymbols.birth,
  CHR: reportSymbols.baptism,
  BAPM: reportSymbols.baptism,
  DEAT: reportSymbols.death,
  BURI: reportSymbols.burial,
  CREM: reportSymbols.burial,
}

/** The vital lines, the first fact of each symbol only; with `facts`, every other fact and its witnesses. */
export function personLines(settings: Settings, person: ReportPerson, options: { facts: boolean }): string[] {
  if (person.hidden !== 'none') return []
  const lines: string[] = []
  const met = new Set<string>()
  for (const fact of person.facts) {
    const symbol = vitalSymbols[fact.type]
    if (symbol === undefined) continue
    if (met.has(symbol)) continue
    met.add(symbol)
    const text = factText(settings, fact)
    if (text) lines.push(`${symbol} ${text}`)
  }
  if (!options.facts) return lines
  const witness = inLocale(settings, 'getuige', 'witness')
  for (const fact of person.facts) {
    if (vitalSymbols[fact.type] !== undefined) continue
    const text = factText(settings, fact)
    lines.push(text ? `${fact.label}: ${text}` : fact.label)
    for (const name of fact.witnesses) lines.push(`    ${witness}: ${name}`)
  }
  return lines
}

function partnerText(settings: Settings, partner: ReportPerson | undefined): string {
  if (!partner) return '?'
  const years = lifeYears(partner)
  return years ? `${shownName(settings, partner)} (${years})` : shownName(settings, partner)
}

/** One "⚭" (or "—") line per relation, and a "⚮" line after a divorce. */
export function partnerLines(settings: Settings, view: ReportView, person: ReportPerson): string[] {
  if (person.hidden !== 'none') return []
  const lines: string[] = []
  for (const relation of person.partners) {
    const partner = relation.partnerId === null ? undefined : view.persons.get(relation.partnerId)
    const text = partnerText(settings, partner)
    const marriage = relation.facts.find((fact) => fact.type === 'MARR')
    const divorce = relation.facts.find((fact) => fact.type === 'DIV')
    const parts = [marriage ? factText(settings, marriage) : '', `${inLocale(settings, 'met', 'with')} ${text}`].filter((part) => part !== '')
    lines.push(`${marriage ? reportSymbols.marriage : '—'} ${parts.join(' ')}`)
    if (divorce) lines.push(`${reportSymbols.divorce} ${factText(settings, divorce)}`)
  }
  return lines
}
