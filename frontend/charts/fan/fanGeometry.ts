// Where the sectors of a fan chart lie: the root in a central disc, each ancestor's
// sector spanning the angle of its two parents' sectors in the next ring. Angles are in
// radians in screen coordinates, so −π/2 points up and growing angles turn clockwise.
import { generationOf } from '../kekule'
import type { FamilyGraph } from '../queries/loadFamilyGraph'

export const fanSpreads = [180, 240, 360] as const
export type FanSpread = (typeof fanSpreads)[number]

export interface FanRing {
  r0: number
  r1: number
  /** Whether labels follow the arc; the others run along the radius. */
  curved: boolean
}

export interface FanSector extends FanRing {
  /** The person id, "#" and the Kekule number; an empty sector's is "empty#" and the number. */
  id: string
  /** Empty for an empty sector. */
  personId: string
  /** 0 for the root, −g for ancestors of generation g. */
  generation: number
  kekule: number
  a0: number
  a1: number
}

export interface FanOptions {
  /** The fan's opening in degrees (default 240). */
  spread?: number
  /** The text lines a label holds; more than two deepen the rings. */
  lines?: number
}

const centreRadius = 66
const ringDepth = 58
const lineDepth = 14
const radialDepth = 108
/** The shortest arc, at a ring's middle radius, that still takes a label along it. */
const curvedArc = 92
const fullCircle = 2 * Math.PI - 0.000001

const radians = (degrees: number) => (degrees * Math.PI) / 180

/** Ring 0 (the centre disc) to ring n, for a spread in radians. */
export function fanRings(n: number, spread: number, lines = 2): FanRing[] {
  const extra = Math.max(0, lines - 2)
  const centre = centreRadius + 8 * extra
  const depth = ringDepth + lineDepth * extra
  const rings: FanRing[] = [{ r0: 0, r1: centre, curved: false }]
  let r = centre
  for (let g = 1; g <= n; g++) {
    const curved = (spread / 2 ** g) * (r + depth / 2) >= curvedArc
    const ring = { r0: r, r1: r + (curved ? depth : radialDepth), curved }
    rings.push(ring)
    r = ring.r1
  }
  return rings
}

export function sectorGeometry(k: number, rings: readonly FanRing[], options: { spread?: number } = {}) {
  const spread = radians(options.spread ?? 240)
  const gen = generationOf(k)
  const ring = rings[gen]!
  if (gen === 0) return { gen, a0: 0, a1: 2 * Math.PI, ...ring }
  const angle = spread / 2 ** gen
  const a0 = -Math.PI / 2 - spread / 2 + (k - 2 ** gen) * angle
  return { gen, a0, a1: a0 + angle, ...ring }
}

function sectorAt(id: string, personId: string, k: number, rings: readonly FanRing[], spread: number): FanSector {
  const { gen, a0, a1, r0, r1, curved } = sectorGeometry(k, rings, { spread })
  // 0 - gen: the root's generation is 0, not −0.
  return { id, personId, generation: 0 - gen, kekule: k, a0, a1, r0, r1, curved }
}

/** The root and its ancestors up to n generations, a person before its ancestors, the father's line first. */
export function layoutFan(graph: FamilyGraph, rootId: string, n: number, options: FanOptions = {}): FanSector[] {
  const spread = options.spread ?? 240
  const rings = fanRings(n + 1, radians(spread), options.lines)
  const sectors: FanSector[] = []
  // The depth limit also ends parent links that run in a circle.
  const visit = (personId: string, k: number, depth: number) => {
    sectors.push(sectorAt(`${personId}#${k}`, personId, k, rings, spread))
    if (depth >= n) return
    const [father, mother] = graph.parents.get(personId) ?? [null, null]
    if (father !== null) visit(father, 2 * k, depth + 1)
    if (mother !== null) visit(mother, 2 * k + 1, depth + 1)
  }
  visit(rootId, 1, 0)
  return sectors
}

/** One ring of empty sectors beyond the known ancestors: the missing parents of every sector below generation n. */
export function fanEmptySlots(sectors: readonly FanSector[], n: number, options: FanOptions = {}): FanSector[] {
  const spread = options.spread ?? 240
  const rings = fanRings(n + 1, radians(spread), options.lines)
  const taken = new Set(sectors.map((s) => s.kekule))
  const empty: FanSector[] = []
  for (const sector of sectors) {
    if (-sector.generation >= n) continue
    for (const k of [2 * sector.kekule, 2 * sector.kekule + 1]) if (!taken.has(k)) empty.push(sectorAt(`empty#${k}`, '', k, rings, spread))
  }
  return empty
}

/** A point 16 units before the fan's start edge in the middle of each ring; none for a full circle. */
export function fanGenerationMarks(n: number, spread: number, lines = 2): { gen: number; x: number; y: number }[] {
  if (spread >= fullCircle) return []
  const start = -Math.PI / 2 - spread / 2
  return fanRings(n, spread, lines)
    .slice(1)
    .map((ring, i) => {
      const m = (ring.r0 + ring.r1) / 2
      const angle = start - 16 / m
      return { gen: i + 1, x: m * Math.cos(angle), y: m * Math.sin(angle) }
    })
}

/** Two decimals, never "-0.00". */
export const fixed2 = (value: number) => (Math.abs(value) < 0.005 ? '0.00' : value.toFixed(2))
const point = (r: number, angle: number) => `${fixed2(r * Math.cos(angle))},${fixed2(r * Math.sin(angle))}`

const circle = (r: number, sweep: 0 | 1) => `M${(-r).toFixed(2)},0.00 a${r},${r} 0 1 ${sweep} ${2 * r},0 a${r},${r} 0 1 ${sweep} ${-2 * r},0`

export function sectorPath(sector: Pick<FanSector, 'a0' | 'a1' | 'r0' | 'r1'>): string {
  const { a0, a1, r0, r1 } = sector
  if (r0 === 0) return circle(r1, 0)
  // Opposite directions keep the hole of a full ring empty.
  if (a1 - a0 >= fullCircle) return `${circle(r1, 0)} Z ${circle(r0, 1)} Z`
  const large = a1 - a0 > Math.PI ? 1 : 0
  return `M${point(r0, a0)} L${point(r1, a0)} A${r1},${r1} 0 ${large} 1 ${point(r1, a1)} L${point(r0, a1)} A${r0},${r0} 0 ${large} 0 ${point(r0, a0)} Z`
}

/** Every sector sampled at nine angles on both radii. */
export function fanBounds(sectors: readonly FanSector[]): { x0: number; y0: number; x1: number; y1: number } | null {
  let x0 = Infinity
  let y0 = Infinity
  let x1 = -Infinity
  let y1 = -Infinity
  for (const { a0, a1, r0, r1 } of sectors) {
    for (let i = 0; i <= 8; i++) {
      const angle = a0 + ((a1 - a0) * i) / 8
      for (const r of [r0, r1]) {
        const x = r * Math.cos(angle)
        const y = r * Math.sin(angle)
        x0 = Math.min(x0, x)
        y0 = Math.min(y0, y)
        x1 = Math.max(x1, x)
        y1 = Math.max(y1, y)
      }
    }
  }
  return sectors.length > 0 ? { x0, y0, x1, y1 } : null
}
