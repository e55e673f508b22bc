// Where the largest square of a picture lies, for thumbnails and portraits.

export interface Square {
  x: number
  y: number
  side: number
}

/**
 * The largest square, centred across; `topShare` of the spare height lies above it
 * (one half centres it, one quarter keeps more of an upright picture's top).
 */
export function squareCrop(width: number, height: number, topShare: number): Square {
  const side = Math.min(width, height)
  return { x: (width - side) / 2, y: (height - side) * topShare, side }
}

/** Draws that square of `picture` onto a white square canvas of `size` pixels. */
export function drawSquare(picture: ImageBitmap, size: number, topShare: number): HTMLCanvasElement {
  const canvas = document.createElement('canvas')
  canvas.width = size
  canvas.height = size
  const context = canvas.getContext('2d')
  if (!context) throw new Error('no 2D canvas')
  const { x, y, side } = squareCrop(picture.width, picture.height, topShare)
  context.fillStyle = '#fff'
  context.fillRect(0, 0, size, size)
  context.drawImage(picture, x, y, side, side, 0, 0, size, size)
  return canvas
}
