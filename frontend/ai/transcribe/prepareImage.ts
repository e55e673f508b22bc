// A scan made ready for a vision model: sent as it is when the provider takes the file
// unchanged, else cut into tiles by the tile plan, each scaled onto a white canvas and
// compressed as JPEG until it fits the byte limit.
import { bytesToBase64 } from '@/shell/platform/base64'
import { invokeBytes } from '@/shell/platform/channel'
import { AiImageLimits, base64ByteLength, canSendImageAsIs, planImageTiles } from '../core/images'
import type { AiImage } from '../redaction'
import type { TranscriptionImage } from './transcribeScan'

export const jpegQualities = [0.9, 0.8, 0.65, 0.5] as const

export interface JpegCanvas {
  toDataURL(type: string, quality: number): string
}

export interface ScanCanvas extends JpegCanvas {
  getContext(kind: '2d'): Pick<CanvasRenderingContext2D, 'fillStyle' | 'fillRect' | 'drawImage'> | null
}

export interface ScanBitmap {
  width: number
  height: number
  close(): void
}

/** How the file is read, decoded and drawn; the page's own by default. */
export interface ScanIo {
  readBytes(path: string): Promise<Uint8Array>
  decode(bytes: Uint8Array, type: string): Promise<ScanBitmap>
  canvas(width: number, height: number): ScanCanvas
}

const pageIo: ScanIo = {
  readBytes: (path) => invokeBytes('read_file', { path }),
  decode: (bytes, type) => createImageBitmap(new Blob([bytes as BlobPart], { type })),
  canvas(width, height) {
    const canvas = document.createElement('canvas')
    canvas.width = width
    canvas.height = height
    return canvas
  },
}

export function compressJpegToLimit(canvas: JpegCanvas, maxBytes: number = AiImageLimits.maxBytes): string {
  for (const quality of jpegQualities) {
    const url = canvas.toDataURL('image/jpeg', quality)
    const data = url.slice(url.indexOf(',') + 1)
    if (base64ByteLength(data) <= maxBytes) return data
  }
  throw new Error('image stays too large after compression')
}

export async function prepareTranscriptionImage(
  treePath: string,
  media: { id: string; fileName: string; mime: string | null },
  io: ScanIo = pageIo,
): Promise<TranscriptionImage> {
  const bytes = await io.readBytes(`${treePath.replace(/\/+$/, '')}/media/${media.fileName}`)
  const mime = media.mime || 'application/octet-stream'
  const bitmap = await io.decode(bytes, mime)
  try {
    const original = { width: bitmap.width, height: bitmap.height }
    const plan = planImageTiles(original.width, original.height)
    if (canSendImageAsIs(plan, mime, bytes.length)) {
      return { mediaId: media.id, original, tiles: [{ mediaType: mime, data: bytesToBase64(bytes), ...original }], resized: false }
    }
    const tiles: AiImage[] = plan.tiles.map(({ source, width, height }) => {
      const canvas = io.canvas(width, height)
      const context = canvas.getContext('2d')
      if (!context) throw new Error('no canvas to scale the scan on')
      // A transparent scan would turn black as JPEG.
      context.fillStyle = '#fff'
      context.fillRect(0, 0, width, height)
      context.drawImage(bitmap as unknown as CanvasImageSource, source.x, source.y, source.width, source.height, 0, 0, width, height)
      return { mediaType: 'image/jpeg', data: compressJpegToLimit(canvas), width, height }
    })
    return { mediaId: media.id, original, tiles, resized: true }
  } finally {
    bitmap.close()
  }
}
