// The decorative tree as one SVG sheet of warm paper, framed, with an optional title:
// the same drawing on screen and in the saved files.
import { escapeXml } from '../export/svgText'
import { decorativeSizes, type DecorativeLayout, type DecorativeSlot } from './decorativeTreeLayout'

export const decorativePalette = {
  paper: '#fbf8f1',
  frame: '#d9cdb4',
  bark: '#6f5235',
  darkBark: '#5a4029',
  ground: '#c9d6b3',
  fatherLeaf: '#dbe8d0',
  motherLeaf: '#e9e6c8',
  leafEdge: '#8ea877',
  emptyLeaf: '#f3f0e6',
  emptyEdge: '#c9bfa8',
  plaque: '#f6efe0',
  names: '#2b2a22',
  years: '#5c5952',
  title: '#4a3a26',
} as const

const fontFamily = 'Georgia, &quot;Times New Roman&quot;, serif'
const one = (value: number) => String(Math.round(value * 10) / 10)
const c = decorativePalette

function portrait(slot: DecorativeSlot, top: number): string {
  const r = slot.photoSize / 2
  const id = `ph${slot.kekule}`
  const href = escapeXml(slot.photo!)
  return (
    `<clipPath id="${id}"><circle cx="${one(slot.x)}" cy="${one(top + 7 + r)}" r="${one(r)}"/></clipPath>` +
    `<image href="${href}" xlink:href="${href}" x="${one(slot.x - r)}" y="${one(top + 7)}" width="${slot.photoSize}" height="${slot.photoSize}" preserveAspectRatio="xMidYMid slice" clip-path="url(#${id})"/>` +
    `<circle cx="${one(slot.x)}" cy="${one(top + 7 + r)}" r="${one(r)}" fill="none" stroke="${c.leafEdge}" stroke-width="1.2"/>`
  )
}

function textBlock(slot: DecorativeSlot, centre: number): string {
  const size = decorativeSizes[slot.generation]!.font
  const lines = [
    ...slot.lines.map((text) => ({ text, size, weight: 600, fill: c.names })),
    ...(slot.years ? [{ text: slot.years, size: size - 2, weight: 400, fill: c.years }] : []),
  ]
  let bottom = centre - lines.reduce((sum, line) => sum + line.size * 1.15, 0) / 2
  return lines
    .map((line) => {
      bottom += line.size * 1.15
      return `<text x="${one(slot.x)}" y="${one(bottom - 0.25 * line.size)}" text-anchor="middle" font-size="${line.size}" font-weight="${line.weight}" fill="${line.fill}">${escapeXml(line.text)}</text>`
    })
    .join('')
}

function slotSvg(slot: DecorativeSlot): string {
  const top = slot.y - slot.h / 2
  let shape: string
  if (slot.kekule === 1) {
    shape = `<rect x="${one(slot.x - slot.w / 2)}" y="${one(top)}" width="${slot.w}" height="${slot.h}" rx="8" fill="${c.plaque}" stroke="${c.darkBark}" stroke-width="1.5"/>`
  } else if (slot.empty) {
    return `<ellipse cx="${one(slot.x)}" cy="${one(slot.y)}" rx="${one(slot.w / 2)}" ry="${one(slot.h / 2)}" fill="${c.emptyLeaf}" stroke="${c.emptyEdge}" stroke-width="1.2" stroke-dasharray="3 3"/>`
  } else {
    const fatherSide = slot.kekule >> (slot.generation - 1) === 2
    shape = `<ellipse cx="${one(slot.x)}" cy="${one(slot.y)}" rx="${one(slot.w / 2)}" ry="${one(slot.h / 2)}" fill="${fatherSide ? c.fatherLeaf : c.motherLeaf}" stroke="${c.leafEdge}" stroke-width="1.2"/>`
  }
  // With a portrait the text centres in the space below it.
  const centre = slot.photo ? (top + 7 + slot.photoSize + slot.y + slot.h / 2) / 2 - 2 : slot.y
  return shape + (slot.photo ? portrait(slot, top) : '') + textBlock(slot, centre)
}

export function decorativeTreeSvg(layout: DecorativeLayout, { title }: { title: string }): string {
  const heading = title.trim()
  const band = heading ? 60 : 0
  const left = layout.x0 - 28
  const top = layout.y0 - 28 - band
  const width = Math.ceil(layout.x1 - layout.x0 + 56)
  const height = Math.ceil(layout.y1 - layout.y0 + 56 + band)
  const xlink = layout.slots.some((slot) => slot.photo) ? ' xmlns:xlink="http://www.w3.org/1999/xlink"' : ''
  const parts = [
    `<svg xmlns="http://www.w3.org/2000/svg"${xlink} width="${width}" height="${height}" viewBox="${one(left)} ${one(top)} ${width} ${height}" font-family="${fontFamily}">`,
    `<rect x="${one(left)}" y="${one(top)}" width="${width}" height="${height}" fill="${c.paper}"/>`,
    `<rect x="${one(left + 12)}" y="${one(top + 12)}" width="${width - 24}" height="${height - 24}" rx="10" fill="none" stroke="${c.frame}" stroke-width="2"/>`,
  ]
  if (heading) {
    const middle = (layout.x0 + layout.x1) / 2
    parts.push(
      `<text x="${one(middle)}" y="${one(top + 62)}" text-anchor="middle" font-size="30" font-style="italic" fill="${c.title}">${escapeXml(heading)}</text>`,
      `<line x1="${one(middle - 90)}" y1="${one(top + 78)}" x2="${one(middle + 90)}" y2="${one(top + 78)}" stroke="${c.frame}" stroke-width="1.5"/>`,
    )
  }
  parts.push(
    `<ellipse cx="0" cy="${one(layout.ground.y)}" rx="${one(layout.ground.rx)}" ry="14" fill="${c.ground}"/>`,
    `<path d="${layout.trunk}" fill="${c.bark}" stroke="${c.darkBark}" stroke-width="1.5" stroke-linejoin="round"/>`,
  )
  for (const branch of layout.branches) parts.push(`<path d="${branch.path}" fill="none" stroke="${c.bark}" stroke-width="${branch.width}" stroke-linecap="round"/>`)
  for (const slot of layout.slots) parts.push(slotSvg(slot))
  parts.push('</svg>')
  return parts.join('')
}
