// A person's ancestors as a drawn tree: the person on a plaque at the foot of the crown,
// each generation of leaves on a wider arc of 190 degrees above it, curved branches from
// every leaf down to its child's, and a trunk to a patch of ground.
import type { ChartCard } from '../cards/cardTemplate'
import { lifeYears } from '../cards/cardText'
import { estimateTextWidth } from '../fan/fanLabels'

export interface DecorativeEntry {
  kekule: number
  card: ChartCard
  /** An image address, or null. */
  photo: string | null
}

export interface DecorativeSlot {
  kekule: number
  generation: number
  /** The centre. */
  x: number
  y: number
  w: number
  h: number
  lines: string[]
  years: string
  /** No card: an empty leaf. */
  empty: boolean
  photo: string | null
  photoSize: number
}

export interface DecorativeBranch {
  from: number
  to: number
  path: string
  width: number
}

export interface DecorativeLayout {
  generations: number
  slots: DecorativeSlot[]
  branches: DecorativeBranch[]
  trunk: string
  ground: { y: number; rx: number }
  x0: number
  y0: number
  x1: number
  y1: number
}

/** Per generation, the person's plaque first: leaf width and height, font size, portrait size. */
export const decorativeSizes = [
  { w: 176, h: 58, font: 15, photo: 64 },
  { w: 150, h: 52, font: 13.5, photo: 54 },
  { w: 130, h: 48, font: 12.5, photo: 46 },
  { w: 112, h: 46, font: 11.5, photo: 40 },
  { w: 96, h: 44, font: 10.5, photo: 34 },
] as const

const crown = (190 * Math.PI) / 180
const gap = 6
const margin = 8

const one = (value: number) => String(Math.round(value * 10) / 10)

/** Cut from the end until the text and an ellipsis fit; a single character left still gets one. */
function shorten(text: string, max: number, size: number): string {
  const width = (value: string) => estimateTextWidth(value, size, 600)
  if (width(text) <= max) return text
  let kept = text
  while (kept.length > 1 && width(`${kept}…`) > max) kept = kept.slice(0, -1)
  return `${kept.trimEnd()}…`
}

function nameLines(card: ChartCard, max: number, size: number): string[] {
  const fits = estimateTextWidth(card.displayName, size, 600) <= max
  if (card.shielded || fits || !card.given || !card.surname) return [shorten(card.displayName, max, size)]
  return [shorten(card.given, max, size), shorten(card.surname, max, size)]
}

function makeSlot(kekule: number, generation: number, x: number, y: number, entry: DecorativeEntry | undefined): DecorativeSlot {
  const size = decorativeSizes[generation]!
  const card = entry?.card
  const photo = card && !card.shielded && entry.photo ? entry.photo : null
  const w = photo ? Math.round(size.w * 1.12) : size.w
  const h = photo ? size.h + size.photo : size.h
  return {
    kekule,
    generation,
    x,
    y,
    w,
    h,
    lines: card ? nameLines(card, size.w - 18, size.font) : [],
    years: lifeYears(card),
    empty: !card,
    photo,
    photoSize: photo ? size.photo : 0,
  }
}

const overlap = (a: DecorativeSlot, b: DecorativeSlot) => Math.abs(a.x - b.x) < (a.w + b.w) / 2 + gap && Math.abs(a.y - b.y) < (a.h + b.h) / 2 + gap

function placeGeneration(g: number, radius: number, byKekule: ReadonlyMap<number, DecorativeEntry>): DecorativeSlot[] {
  const count = 2 ** g
  return Array.from({ length: count }, (_, i) => {
    const angle = -Math.PI / 2 - crown / 2 + ((i + 0.5) * crown) / count
    return makeSlot(count + i, g, radius * Math.cos(angle), radius * Math.sin(angle), byKekule.get(count + i))
  })
}

function crowded(slots: DecorativeSlot[], previous: DecorativeSlot[], plaque: DecorativeSlot): boolean {
  return slots.some((slot, i) => (i > 0 && overlap(slots[i - 1]!, slot)) || overlap(slot, plaque) || previous.some((other) => overlap(slot, other)))
}

export function layoutDecorativeTree(entries: readonly DecorativeEntry[], generations: number): DecorativeLayout {
  const n = Math.min(4, Math.max(2, Math.round(generations)))
  const byKekule = new Map(entries.map((entry) => [entry.kekule, entry]))
  const plaque = makeSlot(1, 0, 0, 0, byKekule.get(1))
  const slots = [plaque]
  const radii = [0]
  let previous = [plaque]
  for (let g = 1; g <= n; g++) {
    // Out from the generation below until no leaf touches another.
    let radius = radii[g - 1]! + (decorativeSizes[g - 1]!.h + decorativeSizes[g]!.h) / 2 + gap
    let placed = placeGeneration(g, radius, byKekule)
    while (crowded(placed, previous, plaque)) {
      radius += 2
      placed = placeGeneration(g, radius, byKekule)
    }
    radii.push(radius)
    slots.push(...placed)
    previous = placed
  }

  const byNumber = new Map(slots.map((slot) => [slot.kekule, slot]))
  const branches = slots.slice(1).map((slot) => {
    const child = byNumber.get(slot.kekule >> 1)!
    const reach = 0.55 * Math.hypot(slot.x - child.x, slot.y - child.y)
    // The parents' branches rise straight from the plaque; the others go on in their child's direction.
    const angle = child.kekule === 1 ? -Math.PI / 2 : Math.atan2(child.y, child.x)
    const control = { x: child.x + reach * Math.cos(angle), y: child.y + reach * Math.sin(angle) }
    return {
      from: child.kekule,
      to: slot.kekule,
      path: `M${one(child.x)},${one(child.y)} Q${one(control.x)},${one(control.y)} ${one(slot.x)},${one(slot.y)}`,
      width: Math.max(2.5, 16 - 3 * slot.generation),
    }
  })

  const left = Math.min(...slots.map((s) => s.x - s.w / 2))
  const right = Math.max(...slots.map((s) => s.x + s.w / 2))
  const top = Math.min(...slots.map((s) => s.y - s.h / 2))
  const bottom = Math.max(...slots.map((s) => s.y + s.h / 2))
  const p = Math.max(bottom + 30, 29 + 90)
  const trunkTop = plaque.h / 2 - 4
  const trunk = `M-15,${one(trunkTop)} C-15,${one(0.6 * p)} -17,${one(p - 24)} -52,${one(p)} L52,${one(p)} C17,${one(p - 24)} 15,${one(0.6 * p)} 15,${one(trunkTop)} Z`
  const rx = Math.min((right - left) / 2, 260)
  return {
    generations: n,
    slots,
    branches,
    trunk,
    ground: { y: p, rx },
    x0: Math.min(left, -rx) - margin,
    y0: top - margin,
    x1: Math.max(right, rx) + margin,
    y1: p + 14 + margin,
  }
}
