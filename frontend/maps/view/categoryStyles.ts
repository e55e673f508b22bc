// How the map draws a category, a track and a flow, shared by every renderer and the page
// export. Colours are the theme's custom properties, so the map follows light and dark.
import type { MapCategory } from '../data/categories'

type Point = [number, number]

const polygon = (points: Point[]) => `M${points.map(([x, y]) => `${x},${y}`).join('L')}Z`

const crossArm = 0.38
const cross: Point[] = [
  [-crossArm, -1],
  [crossArm, -1],
  [crossArm, -crossArm],
  [1, -crossArm],
  [1, crossArm],
  [crossArm, crossArm],
  [crossArm, 1],
  [-crossArm, 1],
  [-crossArm, crossArm],
  [-1, crossArm],
  [-1, -crossArm],
  [-crossArm, -crossArm],
]

/** Colour variable and unit shape (marker radius about 1) per category. */
export const categoryStyles: Record<MapCategory, { color: string; shape: string }> = {
  birth: { color: '--ok', shape: 'M-1,0A1,1 0 1,0 1,0A1,1 0 1,0 -1,0Z' },
  marriage: { color: '--f', shape: polygon([[0, -1.2], [1.2, 0], [0, 1.2], [-1.2, 0]]) },
  migration: { color: '--info', shape: polygon([[0, -1.15], [1.1, 0.95], [-1.1, 0.95]]) },
  death: { color: '--ink2', shape: polygon([[-0.9, -0.9], [0.9, -0.9], [0.9, 0.9], [-0.9, 0.9]]) },
  burial: { color: '--anc', shape: polygon(cross) },
  other: { color: '--dbt', shape: polygon([[0, -1], [0.87, -0.5], [0.87, 0.5], [0, 1], [-0.87, 0.5], [-0.87, -0.5]]) },
}

/** The sign a place type carries inside its marker. */
export const placeTypeSigns: Readonly<Record<string, string>> = { cemetery: '†' }

/** A place type's sign, "" when it has none; types are the user's text, so "constructor" is no sign. */
export function placeTypeSign(placeType: string | null): string {
  return placeType !== null && Object.hasOwn(placeTypeSigns, placeType) ? placeTypeSigns[placeType] : ''
}

/** Track colours, picked by track index modulo 8. */
export const trackPalette = ['--info', '--f', '--anc', '--desc', '--unr', '--m', '--dbt', '--acc'] as const

export const flowColor = '--acc'

export function trackColor(track: number): string {
  return trackPalette[((track % trackPalette.length) + trackPalette.length) % trackPalette.length]
}

/** A colour variable as a CSS value. */
export const cssVar = (name: string) => `var(${name})`

/** Width of a flow's line by the number of persons. */
export function flowLineWidth(persons: number): number {
  return Math.min(12, 1.2 + 1.6 * Math.log2(Math.max(1, persons)))
}
