// Chart SVG text drawn on the web view's canvas, for PNG files and PDF pages.
import { svgSize } from './svgText'

/** The longest side a PNG may have. */
export const pngSideCap = 16000

export async function svgToImage(svg: string): Promise<HTMLImageElement> {
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }))
  try {
    const image = new Image()
    await new Promise<void>((resolve, reject) => {
      image.onload = () => resolve()
      image.onerror = () => reject(new Error('svg'))
      image.src = url
    })
    return image
  } finally {
    URL.revokeObjectURL(url)
  }
}

export async function canvasToPng(canvas: HTMLCanvasElement): Promise<Uint8Array> {
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'))
  if (!blob) throw new Error('png')
  return new Uint8Array(await blob.arrayBuffer())
}

/** Twice the chart's size; a chart too large for that is scaled down whole, keeping its proportions. */
export function pngSize(w: number, h: number): { w: number; h: number } {
  const scale = Math.min(2, pngSideCap / w, pngSideCap / h)
  return { w: Math.max(1, Math.round(w * scale)), h: Math.max(1, Math.round(h * scale)) }
}

/** An opaque canvas encodes as a PNG without an alpha channel, which a PDF can hold as it is. */
export function whiteCanvas(w: number, h: number, { opaque = false } = {}): { canvas: HTMLCanvasElement; context: CanvasRenderingContext2D } {
  const canvas = document.createElement('canvas')
  canvas.width = w
  canvas.height = h
  const context = canvas.getContext('2d', { alpha: !opaque })
  if (!context) throw new Error('png')
  context.fillStyle = '#ffffff'
  context.fillRect(0, 0, w, h)
  return { canvas, context }
}

export async function svgToPng(svg: string): Promise<Uint8Array> {
  const image = await svgToImage(svg)
  const size = svgSize(svg)
  const { w, h } = pngSize(size.w, size.h)
  const { canvas, context } = whiteCanvas(w, h)
  context.drawImage(image, 0, 0, w, h)
  return canvasToPng(canvas)
}
