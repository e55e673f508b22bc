// What the providers accept of an image, and how a large scan is cut into tiles
// that each stay within those limits while keeping the writing legible.
import type { AiImage } from '../redaction/sealedPayload'
import { AiError } from './AiError'

export interface AiImageLimitSet {
  /** Longest side in pixels. */
  maxEdge: number
  /** Width times height. */
  maxPixels: number
  /** Bytes of one image file. */
  maxBytes: number
  maxTiles: number
  /** Below this scale small handwriting is no longer readable: cut into tiles instead. */
  minScale: number
  /** Part of the long side that neighbouring tiles share, so no line is cut in two. */
  overlap: number
}

export const AiImageLimits: Readonly<AiImageLimitSet> = Object.freeze({
  maxEdge: 1568,
  maxPixels: 1_150_000,
  maxBytes: 3_750_000,
  maxTiles: 4,
  minScale: 0.5,
  overlap: 0.04,
})

export const aiImageTypes: readonly string[] = Object.freeze(['image/jpeg', 'image/png', 'image/gif', 'image/webp'])

export interface ImageRect {
  x: number
  y: number
  width: number
  height: number
}

export interface ImageTile {
  /** The cut-out in the source image's pixels. */
  source: ImageRect
  /** The size it is scaled to. */
  width: number
  height: number
}

export interface TilePlan {
  tiles: ImageTile[]
  scale: number
  resized: boolean
}

/** What the providers count for an image of this size. */
export function imageTokens(width: number, height: number): number {
  return Math.ceil((width * height) / 750)
}

function fitScale(width: number, height: number, limits: AiImageLimitSet): number {
  return Math.min(1, limits.maxEdge / Math.max(width, height), Math.sqrt(limits.maxPixels / (width * height)))
}

function scaledTile(source: ImageRect, scale: number): ImageTile {
  return {
    source,
    width: Math.max(1, Math.floor(source.width * scale)),
    height: Math.max(1, Math.floor(source.height * scale)),
  }
}

export function planImageTiles(width: number, height: number, limits: AiImageLimitSet = AiImageLimits): TilePlan {
  if (!(width > 0 && height > 0 && Number.isFinite(width * height))) throw new Error('image has no size')
  const whole = fitScale(width, height, limits)
  if (whole >= limits.minScale || limits.maxTiles <= 1) {
    return { tiles: [scaledTile({ x: 0, y: 0, width, height }, whole)], scale: whole, resized: whole < 1 }
  }
  const alongHeight = height >= width
  const long = alongHeight ? height : width
  const short = alongHeight ? width : height
  const overlap = Math.round(long * limits.overlap)
  let count = 2
  let length = 0
  let scale = 0
  for (; ; count++) {
    length = Math.ceil((long + overlap * (count - 1)) / count)
    scale = fitScale(short, length, limits)
    if (scale >= limits.minScale || count >= limits.maxTiles) break
  }
  const tiles: ImageTile[] = []
  for (let k = 0; k < count; k++) {
    const start = Math.min(k * (length - overlap), long - length)
    const source = alongHeight ? { x: 0, y: start, width: short, height: length } : { x: start, y: 0, width: length, height: short }
    tiles.push(scaledTile(source, scale))
  }
  return { tiles, scale, resized: true }
}

export function canSendImageAsIs(plan: TilePlan, mediaType: string, byteLength: number, limits: AiImageLimitSet = AiImageLimits): boolean {
  return plan.tiles.length === 1 && !plan.resized && aiImageTypes.includes(mediaType) && byteLength <= limits.maxBytes
}

/** The number of bytes the Base64 text decodes to. */
export function base64ByteLength(text: string): number {
  const padding = text.endsWith('==') ? 2 : text.endsWith('=') ? 1 : 0
  return Math.floor((text.length * 3) / 4) - padding
}

/** Refuses a scan that a provider would refuse, before anything is sent. */
export function assertImagesFit(scan: { tiles: readonly AiImage[] }, limits: AiImageLimitSet = AiImageLimits): void {
  const { tiles } = scan
  if (tiles.length === 0 || tiles.length > limits.maxTiles) throw new AiError('bad_request', `a scan goes as 1 to ${limits.maxTiles} images`)
  for (const tile of tiles) {
    if (!aiImageTypes.includes(tile.mediaType)) throw new AiError('bad_request', `image type ${tile.mediaType} cannot be sent`)
    if (
      Math.max(tile.width, tile.height) > limits.maxEdge ||
      tile.width * tile.height > limits.maxPixels ||
      base64ByteLength(tile.data) > limits.maxBytes
    ) {
      throw new AiError('bad_request', 'image is larger than the provider limit')
    }
  }
}
