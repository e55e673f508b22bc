// The texts of fan sectors, fitted to the room each sector has: along the arc in the
// inner rings, along the radius in the narrow outer ones. The measure of a text is a
// parameter, so the screen can measure with its canvas and other callers estimate.
import { cardFieldText, lifeYears, type CardTextContext } from '../cards/cardText'
import type { CardField, ChartCard } from '../cards/cardTemplate'
import { fixed2, type FanSector } from './fanGeometry'

export type TextMeasure = (text: string, size: number, weight: number) => number

export interface FanLabelLine {
  role: 'name' | 'years' | 'field'
  size: number
  text: string
  /** Centre and radial labels: the baseline. */
  y: number
  /** Curved labels: the arc the line follows. */
  path: string
}

export type FanLabel =
  | { kind: 'centre'; lines: FanLabelLine[] }
  | { kind: 'curved'; lines: FanLabelLine[] }
  | { kind: 'radial'; x: number; y: number; rotate: number; lines: FanLabelLine[] }

export const estimateTextWidth: TextMeasure = (text, size, weight) => text.length * size * (weight >= 600 ? 0.57 : 0.53)

export function fitText(text: string, max: number, size: number, weight: number, measure: TextMeasure): string {
  if (measure(text, size, weight) <= max) return text
  let kept = text
  while (kept.length > 1 && measure(`${kept}…`, size, weight) > max) kept = kept.slice(0, -1)
  return kept.length > 1 ? `${kept}…` : ''
}

/** The whole name, then an initial with the surname, then the surname alone; the last shortened when none fits. */
export function fitName(card: ChartCard, max: number, size: number, measure: TextMeasure = estimateTextWidth): string {
  const candidates = card.shielded || !card.given || !card.surname ? [card.displayName] : [card.displayName, `${[...card.given][0]}. ${card.surname}`, card.surname]
  return candidates.find((text) => measure(text, size, 600) <= max) ?? fitText(candidates.at(-1)!, max, size, 600, measure)
}

const ownLine = (field: CardField) => field !== 'name' && field !== 'born' && field !== 'died'

export function showsYears(fields: readonly CardField[]): boolean {
  return fields.includes('born') || fields.includes('died')
}

/** The name, one line of years for the dates, and a line per other field. */
export function cardLineCount(fields: readonly CardField[]): number {
  return 1 + (showsYears(fields) ? 1 : 0) + fields.filter(ownLine).length
}

export function fanFieldTexts(fields: readonly CardField[], card: ChartCard, context: CardTextContext): string[] {
  if (card.shielded) return []
  return fields
    .filter(ownLine)
    .map((field) => {
      const text = cardFieldText(field, card, context)
      if (!text) return ''
      return field === 'birthPlace' ? `* ${text}` : field === 'deathPlace' ? `† ${text}` : text
    })
    .filter((text) => text !== '')
}

type Line = Pick<FanLabelLine, 'role' | 'size' | 'text'>

const line = (role: FanLabelLine['role'], size: number, text: string): Line => ({ role, size, text })
const stacked = (lines: Line[], y: (i: number, n: number) => number): FanLabelLine[] =>
  lines.map((l, i) => ({ ...l, y: y(i, lines.length), path: '' }))
const nonEmpty = (lines: Line[]) => lines.filter((l) => l.text !== '')
const round1 = (value: number) => Math.round(value * 10) / 10

function centreLabel(sector: FanSector, card: ChartCard, measure: TextMeasure, fieldTexts: readonly string[], years: string): FanLabel {
  const w = 2 * sector.r1 - 22
  const names =
    card.shielded || !card.given || !card.surname
      ? [line('name', 13, fitName(card, w, 13, measure))]
      : [line('name', 14, fitText(card.given, w, 14, 600, measure)), line('name', 12.5, fitText(card.surname, w, 12.5, 600, measure))]
  const lines = nonEmpty([...names, line('years', 10.5, years), ...fieldTexts.map((text) => line('field', 10, fitText(text, w - 12, 10, 400, measure)))])
  return { kind: 'centre', lines: stacked(lines, (i, n) => 4 - ((n - 1) * 15) / 2 + 15 * i) }
}

function curvedLabel(sector: FanSector, card: ChartCard, measure: TextMeasure, fieldTexts: readonly string[], years: string): FanLabel | null {
  const { a0, a1, r0, r1 } = sector
  const s = (r0 + r1) / 2
  const length = (a1 - a0) * s - 16
  // The lower half reads from right to left, so its text stays upright.
  const lower = Math.sin((a0 + a1) / 2) > 0.02
  const d = lower ? -1 : 1
  const size = sector.generation === -1 ? 13 : 12
  const name = fitName(card, length, size, measure)
  if (!name) return null
  const lines = nonEmpty([
    line('name', size, name),
    line('years', 10.5, fitText(years, length, 10.5, 400, measure)),
    ...fieldTexts.map((text) => line('field', 10, fitText(text, length, 10, 400, measure))),
  ]).slice(0, Math.max(1, Math.floor((r1 - r0 - 2) / 14)))
  const large = a1 - a0 > Math.PI ? 1 : 0
  const [from, to, sweep] = lower ? [a1, a0, 0] : [a0, a1, 1]
  return {
    kind: 'curved',
    lines: lines.map((l, i) => {
      const r = s - 4 * d + d * ((lines.length - 1) / 2 - i) * 14
      const at = (angle: number) => `${fixed2(r * Math.cos(angle))},${fixed2(r * Math.sin(angle))}`
      return { ...l, y: 0, path: `M${at(from)} A${fixed2(r)},${fixed2(r)} 0 ${large} ${sweep} ${at(to)}` }
    }),
  }
}

function radialLabel(sector: FanSector, card: ChartCard, measure: TextMeasure, fieldTexts: readonly string[], years: string): FanLabel | null {
  const { a0, a1, r0, r1 } = sector
  const s = (r0 + r1) / 2
  const m = (a0 + a1) / 2
  const arc = (a1 - a0) * s
  const length = r1 - r0 - 16
  if (arc < 12) return null
  // The left side is turned round so it reads upright.
  const place = { x: round1(s * Math.cos(m)), y: round1(s * Math.sin(m)), rotate: round1((m * 180) / Math.PI + (Math.cos(m) < -0.001 ? 180 : 0)) }
  if (arc < 30) {
    const size = Math.min(10.5, Math.max(7.5, 0.62 * arc))
    const name = fitName(card, length, size, measure)
    return name ? { kind: 'radial', ...place, lines: stacked([line('name', size, name)], () => 0.36 * size) } : null
  }
  const name = fitName(card, length, 11, measure)
  if (!name) return null
  const lines = nonEmpty([
    line('name', 11, name),
    line('years', 9.5, fitText(years, length, 9.5, 400, measure)),
    ...fieldTexts.map((text) => line('field', 9.5, fitText(text, length, 9.5, 400, measure))),
  ]).slice(0, Math.max(2, Math.floor((arc - 6) / 12)))
  return { kind: 'radial', ...place, lines: stacked(lines, (i, n) => 4 + (i - (n - 1) / 2) * 12) }
}

export function fanLabel(sector: FanSector, card: ChartCard, measure: TextMeasure = estimateTextWidth, fieldTexts: readonly string[] = [], years = true): FanLabel | null {
  const yearsText = years ? lifeYears(card) : ''
  if (sector.r0 === 0) return centreLabel(sector, card, measure, fieldTexts, yearsText)
  return sector.curved ? curvedLabel(sector, card, measure, fieldTexts, yearsText) : radialLabel(sector, card, measure, fieldTexts, yearsText)
}
