// The tiles of the map's "earth" protocol: from the earth map file, cut from a lower zoom
// where the file holds none, or else from the program's earth image.
import { invokeBytes } from '@/shell/platform/channel'
import { mapFileReader } from '../files/mapFileReader'
import { ancestorCut, earthBands, pyramidLevel, pyramidWidths } from './earthGeometry'

const tileSize = 256

function canvas(width: number, height: number): [HTMLCanvasElement, CanvasRenderingContext2D] {
  const element = document.createElement('canvas')
  element.width = width
  element.height = height
  const context = element.getContext('2d')!
  context.imageSmoothingEnabled = true
  context.imageSmoothingQuality = 'high'
  return [element, context]
}

async function encodedPng(element: HTMLCanvasElement): Promise<ArrayBuffer> {
  const blob = await new Promise<Blob | null>((resolve) => element.toBlob(resolve, 'image/png'))
  if (!blob) throw new Error('the tile could not be encoded')
  return blob.arrayBuffer()
}

const decode = (bytes: ArrayBuffer | Uint8Array) => createImageBitmap(new Blob([bytes as BlobPart], { type: 'image/jpeg' }))

/**
 * The tile drawn so far, as the map takes it without decoding: encoding it as a JPEG for
 * the map to decode again held a tile back by a third of a second while a pan was drawn.
 */
function bitmapOf(element: HTMLCanvasElement): Promise<ImageBitmap> {
  return createImageBitmap(element)
}

/** How many lower-zoom tiles are kept for cutting: the few chains a view's cut tiles come from. */
const KEPT_ANCESTORS = 32

/**
 * Tiles of the earth map file that tiles of higher zooms are cut from, decoded, or null where
 * the file holds none; by address, the last used last. A tile at zoom 8 cut from zoom 3 shares
 * its picture with a thousand others, and each read and decoded it again, the tiles of one
 * frame side by side. The file does not change while the program runs.
 */
const ancestors = new Map<string, Promise<ImageBitmap | null>>()

function ancestorTile(z: number, x: number, y: number): Promise<ImageBitmap | null> {
  const key = `${z}/${x}/${y}`
  let kept = ancestors.get(key)
  if (kept) ancestors.delete(key)
  else {
    const read = mapFileReader('earth')
      .getZxy(z, x, y)
      .then((tile) => (tile?.data.byteLength ? decode(tile.data) : null))
    // A failed read or decode is not kept.
    read.catch(() => ancestors.get(key) === read && ancestors.delete(key))
    kept = read
  }
  ancestors.set(key, kept)
  // The bitmaps let go are not closed: a cut may still be waiting for one.
  while (ancestors.size > KEPT_ANCESTORS) ancestors.delete(ancestors.keys().next().value!)
  return kept
}

/** The earth map file's tile, or one cut from the nearest lower zoom that it holds; null when none does. */
export async function readEarthTile(z: number, x: number, y: number): Promise<ArrayBuffer | ImageBitmap | null> {
  const tile = await mapFileReader('earth').getZxy(z, x, y)
  if (tile?.data.byteLength) return tile.data
  for (let up = 1; up <= z; up++) {
    const ancestor = await ancestorTile(z - up, x >> up, y >> up)
    if (!ancestor) continue
    const cut = ancestorCut(x, y, up, ancestor.width)
    const [element, context] = canvas(tileSize, tileSize)
    context.drawImage(ancestor, cut.sx, cut.sy, cut.size, cut.size, 0, 0, tileSize, tileSize)
    return bitmapOf(element)
  }
  return null
}

export type EarthPyramid = (HTMLCanvasElement | ImageBitmap)[]

let pyramid: Promise<EarthPyramid> | null = null

/** The earth image and its halvings, made once per program run; a failure is not kept. */
export function loadEarthPyramid(): Promise<EarthPyramid> {
  if (!pyramid) {
    pyramid = invokeBytes('earth_read').then(async (bytes) => {
      const image = await decode(bytes)
      const levels: EarthPyramid = [image]
      for (const width of pyramidWidths(image.width).slice(1)) {
        const height = Math.round(width / 2)
        const [element, context] = canvas(width, height)
        context.drawImage(levels[levels.length - 1], 0, 0, width, height)
        levels.push(element)
      }
      return levels
    })
    pyramid.catch(() => (pyramid = null))
  }
  return pyramid
}

/** A Web Mercator tile of 256 × scale pixels cut in bands from the equirectangular earth image. */
export async function earthTileFromImage(levels: EarthPyramid, z: number, x: number, y: number, scale: number): Promise<ImageBitmap> {
  const size = tileSize * scale
  const image = levels[pyramidLevel(levels.map((level) => level.width), z, size)]
  const columns = image.width / 2 ** z
  const [element, context] = canvas(size, size)
  for (const band of earthBands(z, y, size, 8 * scale, image.height)) {
    context.drawImage(image, x * columns, band.sy, columns, band.sh, 0, band.dy, size, band.dh)
  }
  return bitmapOf(element)
}

let empty: Promise<ArrayBuffer> | null = null

/** A transparent tile, for places the earth has no picture of. */
export function emptyEarthTile(): Promise<ArrayBuffer> {
  empty ??= encodedPng(canvas(tileSize, tileSize)[0])
  return empty
}
