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

async function encoded(element: HTMLCanvasElement, type: 'image/jpeg' | 'image/png'): Promise<ArrayBuffer> {
  const blob = await new Promise<Blob | null>((resolve) => element.toBlob(resolve, type, 0.9))
  if (!blob) throw new Error('the tile could not be encoded')
  return blob.arrayBuffer()
}

const decode = (bytes: ArrayBuffer | Uint8Array) => createImageBitmap(new Blob([bytes as BlobPart], { type: 'image/jpeg' }))

/** The earth map file's tile, or one cut from the nearest lower zoom that it holds; null when none does. */
export async function readEarthTile(z: number, x: number, y: number): Promise<ArrayBuffer | null> {
  const reader = mapFileReader('earth')
  for (let up = 0; up <= z; up++) {
    const tile = await reader.getZxy(z - up, x >> up, y >> up)
    if (!tile?.data.byteLength) continue
    if (up === 0) return tile.data
    const image = await decode(tile.data)
    const cut = ancestorCut(x, y, up, image.width)
    const [element, context] = canvas(tileSize, tileSize)
    context.drawImage(image, cut.sx, cut.sy, cut.size, cut.size, 0, 0, tileSize, tileSize)
    image.close()
    return encoded(element, 'image/jpeg')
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
export async function earthTileFromImage(levels: EarthPyramid, z: number, x: number, y: number, scale: number): Promise<ArrayBuffer> {
  const size = tileSize * scale
  const image = levels[pyramidLevel(levels.map((level) => level.width), z, size)]
  const columns = image.width / 2 ** z
  const [element, context] = canvas(size, size)
  for (const band of earthBands(z, y, size, 8 * scale, image.height)) {
    context.drawImage(image, x * columns, band.sy, columns, band.sh, 0, band.dy, size, band.dh)
  }
  return encoded(element, 'image/jpeg')
}

let empty: Promise<ArrayBuffer> | null = null

/** A transparent tile, for places the earth has no picture of. */
export function emptyEarthTile(): Promise<ArrayBuffer> {
  empty ??= encoded(canvas(tileSize, tileSize)[0], 'image/png')
  return empty
}
