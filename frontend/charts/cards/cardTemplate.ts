// What a chart card can show and how a template chooses it per zoom level.
import { NO_DATE, type GenDate } from '@/records/dates'

/** Everything a card can show of one person, gathered by `loadChartPersons`. */
export interface ChartCard {
  id: string
  displayName: string
  /** Present only when true. */
  shielded?: true
  given: string
  /** Prefix and surname. */
  surname: string
  sex: 'M' | 'F' | 'U'
  birth: GenDate
  baptism: GenDate
  death: GenDate
  burial: GenDate
  birthPlace: string
  deathPlace: string
  residence: string
  occupation: string
  marriage: GenDate
  childCount: number
  /** Of the birth fact taken; null without one. */
  certainty: number | null
  hasSource: boolean
  religion: string
  portrait: string | null
  /** The extra facts a template asked for, by fact tag. */
  facts: Record<string, string>
}

/** A card of a person of whom nothing is known yet, `fields` laid over it. */
export function emptyChartCard(id: string, fields: Partial<ChartCard> = {}): ChartCard {
  return {
    id,
    displayName: '',
    given: '',
    surname: '',
    sex: 'U',
    birth: NO_DATE,
    baptism: NO_DATE,
    death: NO_DATE,
    burial: NO_DATE,
    birthPlace: '',
    deathPlace: '',
    residence: '',
    occupation: '',
    marriage: NO_DATE,
    childCount: 0,
    certainty: null,
    hasSource: false,
    religion: '',
    portrait: null,
    facts: {},
    ...fields,
  }
}

/** The standard fields in the order a level's list keeps them. */
export const cardFields = [
  'name',
  'born',
  'birthPlace',
  'baptised',
  'died',
  'deathPlace',
  'buried',
  'age',
  'occupation',
  'residence',
  'marriage',
  'childCount',
  'certainty',
  'sourceStatus',
  'religion',
  'kekule',
] as const

export type StandardCardField = (typeof cardFields)[number]
/** A standard field, or "fact:" and a fact tag. */
export type CardField = StandardCardField | `fact:${string}`

export const cardLevels = ['far', 'mid', 'near'] as const
export type CardLevel = (typeof cardLevels)[number]

export type CardRuleCondition = 'missingSource' | 'hasIssue' | 'surname' | 'place' | 'sex' | 'living'
export const cardRuleConditions: readonly CardRuleCondition[] = ['missingSource', 'hasIssue', 'surname', 'place', 'sex', 'living']

export type CardDot = 'err' | 'warn' | 'ok'

export interface CardStyle {
  dashed?: boolean
  bold?: boolean
  dot?: CardDot
  /** "#" and six hexadecimal digits. */
  fill?: string
}

export interface CardRule {
  id: string
  when: CardRuleCondition
  value?: string
  style: CardStyle
}

export interface CardTemplate {
  id: string
  /** Built-ins show a translated name instead. */
  name: string
  width: number
  showPhoto: boolean
  levels: Record<CardLevel, CardField[]>
  rules: CardRule[]
  builtin: boolean
}

export const fallbackTemplateId = 'compact'

export const builtinCardTemplates: readonly CardTemplate[] = Object.freeze([
  {
    id: 'compact',
    name: 'Compact',
    width: 190,
    showPhoto: false,
    levels: { far: ['name'], mid: ['name', 'born', 'died'], near: ['name', 'born', 'died', 'age'] },
    rules: [],
    builtin: true,
  },
  {
    id: 'photos',
    name: "Met foto's",
    width: 230,
    showPhoto: true,
    levels: { far: ['name'], mid: ['name', 'born', 'died'], near: ['name', 'born', 'died', 'occupation', 'residence'] },
    rules: [],
    builtin: true,
  },
  {
    id: 'research',
    name: 'Onderzoek',
    width: 230,
    showPhoto: false,
    levels: {
      far: ['name'],
      mid: ['name', 'born', 'died', 'sourceStatus'],
      near: ['name', 'born', 'baptised', 'died', 'buried', 'sourceStatus', 'certainty', 'kekule'],
    },
    rules: [
      { id: 'r1', when: 'missingSource', style: { dashed: true } },
      { id: 'r2', when: 'hasIssue', style: { dot: 'err' } },
    ],
    builtin: true,
  },
] satisfies CardTemplate[])

export function zoomLevel(k: number): CardLevel {
  if (k < 0.45) return 'far'
  if (k > 1.2) return 'near'
  return 'mid'
}

/** Box cards are as high as the `near` level needs, so cards keep their size at every zoom. */
export function cardHeight(template: CardTemplate): number {
  return 16 + 15 * Math.max(1, template.levels.near.length)
}

export function factTagOf(field: CardField): string | null {
  return field.startsWith('fact:') ? field.slice(5) : null
}

/** The fact tags of every extra-fact field of the template, at any level, once each. */
export function templateFactTypes(template: CardTemplate): string[] {
  const tags = new Set<string>()
  for (const level of cardLevels) {
    for (const field of template.levels[level]) {
      const tag = factTagOf(field)
      if (tag) tags.add(tag)
    }
  }
  return [...tags]
}
