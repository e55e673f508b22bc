// The texts of a card's fields. Dates are written in the short Dutch form in every
// interface language; the other words come from the catalogue through `t`.
import { dateDifference, formatGenDate, type DatePart, type GenDate } from '@/records/dates'
import { factTagOf, type CardField, type ChartCard } from './cardTemplate'

export type Translate = (key: string, values?: Record<string, unknown>) => string

export interface CardTextContext {
  /** The card's Kekule number in this chart, when it has one. */
  kekule?: number
  t: Translate
}

export interface CardLine {
  field: CardField
  text: string
}

const dateText = (date: GenDate): string => (date.kind === 'none' ? '' : formatGenDate(date, 'nl', 'short'))
const marked = (symbol: string, date: GenDate): string => {
  const text = dateText(date)
  return text ? `${symbol} ${text}` : ''
}

function ageText(card: ChartCard, t: Translate): string {
  if (card.birth.kind === 'none') return ''
  // Without a death the age runs to the first of January of this year.
  const end: GenDate = card.death.kind !== 'none' ? card.death : { kind: 'exact', date: { year: new Date().getFullYear() } }
  const difference = dateDifference(card.birth, end)
  return difference ? t('tree.age', { years: difference.years }) : ''
}

export function cardFieldText(field: CardField, card: ChartCard, context: CardTextContext): string {
  const { t } = context
  const tag = factTagOf(field)
  if (tag) return card.facts[tag] ?? ''
  switch (field) {
    case 'name':
      return card.displayName || (card.shielded ? t('share.shielded') : t('person.untitled'))
    case 'born':
      return marked('*', card.birth)
    case 'birthPlace':
      return card.birthPlace
    case 'baptised':
      return marked('~', card.baptism)
    case 'died':
      return marked('†', card.death)
    case 'deathPlace':
      return card.deathPlace
    case 'buried':
      return marked('⚰', card.burial)
    case 'age':
      return ageText(card, t)
    case 'occupation':
      return card.occupation
    case 'residence':
      return card.residence
    case 'marriage':
      return marked('⚭', card.marriage)
    case 'childCount':
      return card.childCount > 0 ? t('tree.children', { n: card.childCount }) : ''
    case 'certainty':
      return card.certainty === null ? '' : '●'.repeat(card.certainty) + '○'.repeat(3 - card.certainty)
    case 'sourceStatus':
      return t(card.hasSource ? 'tree.sourced' : 'tree.unsourced')
    case 'religion':
      return card.religion
    case 'kekule':
      return context.kekule === undefined ? '' : `#${context.kekule}`
    default:
      // A field id from a newer or damaged template: the life's dates.
      return [dateText(card.birth), dateText(card.death)].filter(Boolean).join(' – ')
  }
}

const leadingSymbol = /^(~|⚰|⚭) /

/** The lines a card shows on screen: a date with its place on one line, without the date's symbol. */
export function cardLines(fields: readonly CardField[], card: ChartCard, context: CardTextContext): CardLine[] {
  const lines: CardLine[] = []
  for (const field of fields) {
    let text: string
    if (field === 'born' || field === 'died') {
      const place = field === 'born' ? 'birthPlace' : 'deathPlace'
      const date = dateText(field === 'born' ? card.birth : card.death)
      const placeText = fields.includes(place) ? cardFieldText(place, card, context) : ''
      text = [date, placeText].filter(Boolean).join(', ')
    } else if ((field === 'birthPlace' && fields.includes('born')) || (field === 'deathPlace' && fields.includes('died'))) {
      continue
    } else {
      text = cardFieldText(field, card, context).replace(leadingSymbol, '')
    }
    if (text) lines.push({ field, text })
  }
  return lines
}

function partYear(date: GenDate): number | null {
  switch (date.kind) {
    case 'none':
    case 'text':
      return null
    case 'between':
    case 'period':
      return (date.from ?? (date.to as DatePart | undefined))?.year ?? null
    default:
      return date.date.year
  }
}

/** 1850–1920, 1850– or –1920 from the two dates; empty when neither has a year. */
export function yearsBetween(birth: GenDate, death: GenDate): string {
  return yearsText(partYear(birth), partYear(death))
}

function yearsText(born: number | null, died: number | null): string {
  if (born === null && died === null) return ''
  return `${born ?? ''}–${died ?? ''}`
}

/** As `yearsBetween`; the baptism and burial stand in for missing birth and death. */
export function lifeYears(card: ChartCard | null | undefined): string {
  if (!card || card.shielded) return ''
  return yearsText(partYear(card.birth) ?? partYear(card.baptism), partYear(card.death) ?? partYear(card.burial))
}
