// The picture that goes along with a question: the application page or an image pasted
// by the user, made small enough for the providers' image limits and sent as JPEG.
import { capturePage } from '@/shell/lib/pageCapture'
import type { AiImage } from '../../redaction/sealedPayload'

const maxSide = 1568
const jpegQuality = 0.85
const jpegPrefix = 'data:image/jpeg;base64,'

/** The element the capture leaves out: the bubble with its card. */
export const captureLeaveOutAttribute = 'data-assistant-bubble'

/** Scaled so that the longer side is at most 1568 pixels, never enlarged. */
export function scaledSize(width: number, height: number): { width: number; height: number } {
  const factor = Math.min(1, maxSide / Math.max(width, height))
  return { width: Math.max(1, Math.round(width * factor)), height: Math.max(1, Math.round(height * factor)) }
}

function toJpeg(source: CanvasImageSource, width: number, height: number): AiImage {
  const size = scaledSize(width, height)
  const canvas = document.createElement('canvas')
  canvas.width = size.width
  canvas.height = size.height
  const context = canvas.getContext('2d')
  if (!context) throw new Error('no canvas')
  context.drawImage(source, 0, 0, size.width, size.height)
  const url = canvas.toDataURL('image/jpeg', jpegQuality)
  if (!url.startsWith(jpegPrefix)) throw new Error('no JPEG')
  return { mediaType: 'image/jpeg', data: url.slice(jpegPrefix.length), ...size }
}

export async function captureApplication(root: HTMLElement | null = document.getElementById('app')): Promise<AiImage> {
  if (!root) throw new Error('no page')
  const canvas = await capturePage(root, { leaveOut: (element) => element.hasAttribute(captureLeaveOutAttribute) })
  return toJpeg(canvas, canvas.width, canvas.height)
}

export async function pastedImage(file: Blob): Promise<AiImage> {
  const bitmap = await createImageBitmap(file)
  try {
    return toJpeg(bitmap, bitmap.width, bitmap.height)
  } finally {
    bitmap.close()
  }
}
