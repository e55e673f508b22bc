// A fan chart as one SVG file, in the fixed colours of files; every text escaped.
import type { ChartCard } from '../cards/cardTemplate'
import { escapeXml } from '../export/svgText'
import { fanColourToken, fanFill, type FanColourMode } from './fanColours'
import { fanBounds, sectorPath, type FanSector } from './fanGeometry'
import { estimateTextWidth, fanLabel, type FanLabel, type TextMeasure } from './fanLabels'

export interface FanSvgOptions {
  color?: FanColourMode
  empty?: readonly FanSector[]
  measure?: TextMeasure
  /** Sector id → the field texts under the years. */
  fields?: ReadonlyMap<string, readonly string[]>
  years?: boolean
}

const background = '#f6f5f2'
const one = (value: number) => String(Math.round(value * 10) / 10)

function labelSvg(label: FanLabel, nextPathId: () => string): string {
  const attributes = (role: string, size: number) =>
    `font-size="${one(size)}" font-weight="${role === 'name' ? 600 : 400}" fill="${role === 'name' ? '#1c1b18' : '#5c5952'}"`
  if (label.kind === 'curved') {
    return label.lines
      .map((line) => {
        const id = nextPathId()
        return (
          `<path id="${id}" d="${line.path}" fill="none"/>` +
          `<text text-anchor="middle" ${attributes(line.role, line.size)}><textPath href="#${id}" xlink:href="#${id}" startOffset="50%">${escapeXml(line.text)}</textPath></text>`
        )
      })
      .join('')
  }
  const group = label.kind === 'radial' ? `<g transform="translate(${one(label.x)},${one(label.y)}) rotate(${one(label.rotate)})">` : '<g>'
  const texts = label.lines.map((line) => `<text text-anchor="middle" y="${one(line.y)}" ${attributes(line.role, line.size)}>${escapeXml(line.text)}</text>`)
  return `${group}${texts.join('')}</g>`
}

export function fanSvg(sectors: readonly FanSector[], cards: ReadonlyMap<string, ChartCard>, options: FanSvgOptions = {}): string {
  const empty = options.empty ?? []
  const { x0, y0, x1, y1 } = fanBounds([...sectors, ...empty]) ?? { x0: 0, y0: 0, x1: 0, y1: 0 }
  const w = x1 - x0 + 40
  const h = y1 - y0 + 40
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${Math.round(w)}" height="${Math.round(h)}" ` +
      `viewBox="${one(x0 - 20)} ${one(y0 - 20)} ${one(w)} ${one(h)}" font-family="system-ui, sans-serif">`,
    `<rect x="${one(x0 - 20)}" y="${one(y0 - 20)}" width="100%" height="100%" fill="${background}"/>`,
  ]
  const outline = `stroke="${background}" stroke-width="2.5" stroke-linejoin="round"`
  for (const sector of empty) parts.push(`<path d="${sectorPath(sector)}" fill="#f4f2ee" ${outline}/>`)
  let paths = 0
  const nextPathId = () => `fan${++paths}`
  for (const sector of sectors) {
    const card = cards.get(sector.personId)
    parts.push(`<path d="${sectorPath(sector)}" fill="${fanFill(fanColourToken(sector.kekule, options.color ?? 'branch', card))}" ${outline}/>`)
    if (!card) continue
    const label = fanLabel(sector, card, options.measure ?? estimateTextWidth, options.fields?.get(sector.id) ?? [], options.years ?? true)
    if (label) parts.push(labelSvg(label, nextPathId))
  }
  parts.push('</svg>')
  return parts.join('')
}
