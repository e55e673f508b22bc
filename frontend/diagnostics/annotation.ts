// The shapes drawn on a screenshot, in image pixels, and how they are painted.

export type AnnotationTool = 'arrow' | 'box' | 'blur'

export interface Shape {
  tool: AnnotationTool
  x1: number
  y1: number
  x2: number
  y2: number
  color: string
}

export const annotationColors = ['#C2453A', '#A87713', '#3B6FB6'] as const

const lineWidth = 3
const headLength = 16
const headAngle = 0.85 * Math.PI
const blurCell = 12
const leastDrag = 4

/** A drag this short is a click, not a shape. */
export function isKeptShape(shape: Shape): boolean {
  return Math.abs(shape.x2 - shape.x1) + Math.abs(shape.y2 - shape.y1) > leastDrag
}

/** A pointer position on the shown, letter-boxed surface as image pixels. */
export function toImagePoint(
  pointer: { x: number; y: number },
  shown: { width: number; height: number },
  image: { width: number; height: number },
): { x: number; y: number } {
  const scale = Math.min(shown.width / image.width, shown.height / image.height)
  const offsetX = (shown.width - image.width * scale) / 2
  const offsetY = (shown.height - image.height * scale) / 2
  return { x: (pointer.x - offsetX) / scale, y: (pointer.y - offsetY) / scale }
}

function blur(context: CanvasRenderingContext2D, shape: Shape): void {
  const x = Math.round(Math.min(shape.x1, shape.x2))
  const y = Math.round(Math.min(shape.y1, shape.y2))
  const width = Math.round(Math.abs(shape.x2 - shape.x1))
  const height = Math.round(Math.abs(shape.y2 - shape.y1))
  if (width <= 2 || height <= 2) return
  const small = document.createElement('canvas')
  small.width = Math.max(1, Math.round(width / blurCell))
  small.height = Math.max(1, Math.round(height / blurCell))
  const smallContext = small.getContext('2d')
  if (!smallContext) return
  smallContext.drawImage(context.canvas, x, y, width, height, 0, 0, small.width, small.height)
  const smoothing = context.imageSmoothingEnabled
  context.imageSmoothingEnabled = false
  context.drawImage(small, 0, 0, small.width, small.height, x, y, width, height)
  context.imageSmoothingEnabled = smoothing
}

function arrow(context: CanvasRenderingContext2D, shape: Shape): void {
  context.beginPath()
  context.moveTo(shape.x1, shape.y1)
  context.lineTo(shape.x2, shape.y2)
  context.stroke()
  const direction = Math.atan2(shape.y2 - shape.y1, shape.x2 - shape.x1)
  context.beginPath()
  context.moveTo(shape.x2, shape.y2)
  for (const side of [headAngle, -headAngle])
    context.lineTo(shape.x2 + headLength * Math.cos(direction + side), shape.y2 + headLength * Math.sin(direction + side))
  context.closePath()
  context.fill()
}

/** The image, then every shape in order, each in its colour. */
export function drawAnnotation(context: CanvasRenderingContext2D, image: CanvasImageSource, shapes: readonly Shape[]): void {
  context.clearRect(0, 0, context.canvas.width, context.canvas.height)
  context.drawImage(image, 0, 0)
  for (const shape of shapes) {
    context.lineWidth = lineWidth
    context.strokeStyle = shape.color
    context.fillStyle = shape.color
    if (shape.tool === 'blur') blur(context, shape)
    else if (shape.tool === 'box') context.strokeRect(shape.x1, shape.y1, shape.x2 - shape.x1, shape.y2 - shape.y1)
    else arrow(context, shape)
  }
}
