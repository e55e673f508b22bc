// A box chart as one SVG file: the cards at their (moved) places with the `mid` level's
// lines, whatever the zoom on screen; every text escaped.
import type { CardTemplate, ChartCard } from '../cards/cardTemplate'
import { cardFieldText, type Translate } from '../cards/cardText'
import type { ChartLayout } from '../layout'
import { escapeXml } from './svgText'

const sexColours: Record<string, string> = { M: '#4a7fb5', F: '#b5667d', U: '#8a8a8a' }

export function chartSvg(layout: ChartLayout, cards: ReadonlyMap<string, ChartCard>, template: CardTemplate, t: Translate): string {
  const w = layout.width + 40
  const h = layout.height + 40
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="-20 -20 ${w} ${h}" font-family="system-ui, sans-serif">`,
    '<rect x="-20" y="-20" width="100%" height="100%" fill="#ffffff"/>',
  ]
  for (const edge of layout.edges) parts.push(`<path d="${escapeXml(edge.path)}" fill="none" stroke="#b8b4aa" stroke-width="1.5"/>`)
  for (const node of layout.nodes) {
    const card = cards.get(node.personId)
    parts.push(
      `<g transform="translate(${node.x},${node.y})">`,
      `<rect width="${node.w}" height="${node.h}" rx="8" fill="#faf8f3" stroke="#d6d1c4"/>`,
      `<rect width="5" height="${node.h}" rx="2" fill="${sexColours[card?.sex ?? 'U']}"/>`,
    )
    if (card) {
      const max = Math.floor((node.w - 24) / 6.2)
      const lines = template.levels.mid.map((field) => cardFieldText(field, card, { t, kekule: node.kekule })).filter((text) => text !== '')
      lines.forEach((text, i) => {
        const weight = i === 0 ? 600 : 400
        parts.push(`<text x="14" y="${20 + 15 * i}" font-size="${i === 0 ? 13 : 11}" font-weight="${weight}" fill="#2b2a27">${escapeXml(text.slice(0, max))}</text>`)
      })
    }
    parts.push('</g>')
  }
  parts.push('</svg>')
  return parts.join('')
}
