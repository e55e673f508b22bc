// The marker, label and count images that the map asks for by name the first time a layer
// needs one. Names come from tile properties and place names, so a name is parsed, never
// trusted: an unknown name draws nothing and a long text is cut to a size a canvas can hold.
import { mapCategories, type MapCategory } from '../../data/categories'
import { categoryStyles } from '../../view/categoryStyles'
import type { MapColours } from './mapColours'
import { placeSizes, type PlaceSize } from './streetDrawing'

export type MapImageName =
  | { kind: 'pin'; category: MapCategory; sign: string }
  | { kind: 'place'; size: PlaceSize; text: string }
  | { kind: 'label'; text: string }
  | { kind: 'count'; text: string }

/** The generated images, to be removed when the theme changes so they are drawn anew. */
export const mapImagePrefixes = ['label:', 'count:', 'pin:', 'place:'] as const

/** Longer texts end in "…": no place name needs more, and the canvas stays small. */
export const maxImageText = 64

function shortened(text: string): string {
  const characters = Array.from(text)
  return characters.length <= maxImageText ? text : `${characters.slice(0, maxImageText - 1).join('')}…`
}

function splitFirst(text: string): [string, string] | null {
  const at = text.indexOf(':')
  return at < 0 ? null : [text.slice(0, at), text.slice(at + 1)]
}

const isCategory = (value: string): value is MapCategory => (mapCategories as readonly string[]).includes(value)
const isPlaceSize = (value: string): value is PlaceSize => (placeSizes as readonly string[]).includes(value)

export function parseMapImageName(name: string): MapImageName | null {
  const parts = splitFirst(name)
  if (!parts) return null
  const [prefix, rest] = parts
  if (prefix === 'pin') {
    const pin = splitFirst(rest)
    return pin && isCategory(pin[0]) ? { kind: 'pin', category: pin[0], sign: shortened(pin[1]) } : null
  }
  if (prefix === 'place') {
    const place = splitFirst(rest)
    return place && isPlaceSize(place[0]) && place[1] !== '' ? { kind: 'place', size: place[0], text: shortened(place[1]) } : null
  }
  if (prefix === 'label') return rest === '' ? null : { kind: 'label', text: shortened(rest) }
  if (prefix === 'count') return /^\d{1,7}(\.\d)?k?$/.test(rest) ? { kind: 'count', text: rest } : null
  return null
}

export interface MapImage {
  image: ImageData
  pixelRatio: number
}

export type CanvasMaker = () => HTMLCanvasElement

const makeCanvas: CanvasMaker = () => document.createElement('canvas')

const fontFamily = "system-ui, -apple-system, 'Segoe UI', sans-serif"

interface TextLook {
  size: number
  weight: number
  colour: keyof Pick<MapColours, 'ink' | 'label' | 'markerInk'>
  halo: boolean
}

const placeLooks: Record<PlaceSize, TextLook> = {
  l: { size: 13, weight: 600, colour: 'ink', halo: true },
  m: { size: 12, weight: 600, colour: 'ink', halo: true },
  s: { size: 11, weight: 500, colour: 'ink', halo: true },
}
const labelLook: TextLook = { size: 11, weight: 500, colour: 'label', halo: true }
const countLook: TextLook = { size: 11.5, weight: 600, colour: 'markerInk', halo: false }

function context(canvas: HTMLCanvasElement): CanvasRenderingContext2D {
  const drawing = canvas.getContext('2d')
  if (!drawing) throw new Error('no 2d canvas')
  return drawing
}

function drawText(canvas: HTMLCanvasElement, text: string, look: TextLook, colours: MapColours, ratio: number): ImageData {
  const font = `${look.weight} ${look.size * ratio}px ${fontFamily}`
  const padding = 3 * ratio
  let drawing = context(canvas)
  drawing.font = font
  canvas.width = Math.ceil(drawing.measureText(text).width + 2 * padding)
  canvas.height = Math.ceil(1.4 * look.size * ratio) + 2 * padding
  // Resizing resets the context's state.
  drawing = context(canvas)
  drawing.font = font
  drawing.textAlign = 'center'
  drawing.textBaseline = 'middle'
  const x = canvas.width / 2
  const y = canvas.height / 2
  if (look.halo) {
    drawing.strokeStyle = colours.halo
    drawing.lineWidth = 3 * ratio
    drawing.lineJoin = 'round'
    drawing.strokeText(text, x, y)
  }
  drawing.fillStyle = colours[look.colour]
  drawing.fillText(text, x, y)
  return drawing.getImageData(0, 0, canvas.width, canvas.height)
}

function drawPin(canvas: HTMLCanvasElement, category: MapCategory, sign: string, colours: MapColours, ratio: number): ImageData {
  const side = 26 * ratio
  canvas.width = side
  canvas.height = side
  const drawing = context(canvas)
  const shape = new Path2D(categoryStyles[category].shape)
  // A little above the middle leaves room for the shadow below.
  const centreY = side / 2 - ratio
  drawing.translate(side / 2, centreY)
  drawing.scale(0.3 * side, 0.3 * side)
  drawing.shadowColor = 'rgba(0, 0, 0, 0.45)'
  drawing.shadowBlur = 3 * ratio
  drawing.shadowOffsetY = 1.5 * ratio
  drawing.strokeStyle = '#ffffff'
  drawing.lineWidth = 0.34
  drawing.lineJoin = 'round'
  drawing.stroke(shape)
  drawing.shadowColor = 'transparent'
  drawing.fillStyle = colours.categories[category]
  drawing.fill(shape)
  if (sign !== '') {
    drawing.setTransform(1, 0, 0, 1, 0, 0)
    drawing.font = `bold ${12 * ratio}px ${fontFamily}`
    drawing.textAlign = 'center'
    drawing.textBaseline = 'middle'
    drawing.fillStyle = colours.markerInk
    drawing.fillText(sign, side / 2, centreY)
  }
  return drawing.getImageData(0, 0, side, side)
}

/** The image for a name the map asked for, at the screen's whole pixel ratio; null for a name that is none of ours. */
export function drawMapImage(name: string, colours: MapColours, devicePixelRatio: number, canvasMaker: CanvasMaker = makeCanvas): MapImage | null {
  const wanted = parseMapImageName(name)
  if (!wanted) return null
  const ratio = Math.max(1, Math.round(devicePixelRatio))
  const canvas = canvasMaker()
  const image =
    wanted.kind === 'pin'
      ? drawPin(canvas, wanted.category, wanted.sign, colours, ratio)
      : drawText(canvas, wanted.text, wanted.kind === 'place' ? placeLooks[wanted.size] : wanted.kind === 'label' ? labelLook : countLook, colours, ratio)
  return { image, pixelRatio: ratio }
}

interface ImageTarget {
  addImage(name: string, image: ImageData, options: { pixelRatio: number }): void
}

/**
 * The map's missing-image resolver (an event listener comes too late for the frame that asked).
 * Colours are read through `colours` on every call, so images drawn after a theme change take the new ones.
 */
export function mapImageResolver(map: ImageTarget, colours: () => MapColours, canvasMaker: CanvasMaker = makeCanvas): (name: string) => void {
  return (name) => {
    const drawn = drawMapImage(name, colours(), globalThis.devicePixelRatio ?? 1, canvasMaker)
    if (drawn) map.addImage(name, drawn.image, { pixelRatio: drawn.pixelRatio })
  }
}
