// The source line on a PNG of the map, drawn as the panel shows it, scaled to the picture.

export function stampAttribution(canvas: HTMLCanvasElement, text: string, shownWidth: number, colours: { panel: string; ink2: string }): void {
  const context = canvas.getContext('2d')
  if (!context || !text) return
  const ratio = canvas.width / Math.max(1, shownWidth)
  context.font = `${11 * ratio}px system-ui, -apple-system, Segoe UI, sans-serif`
  context.textAlign = 'right'
  context.textBaseline = 'bottom'
  context.lineJoin = 'round'
  context.lineWidth = 3 * ratio
  context.strokeStyle = colours.panel
  const x = canvas.width - 8 * ratio
  const y = canvas.height - 6 * ratio
  context.strokeText(text, x, y)
  context.fillStyle = colours.ink2
  context.fillText(text, x, y)
}

export async function canvasPng(canvas: HTMLCanvasElement): Promise<Uint8Array> {
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'))
  if (!blob) throw new Error('png')
  return new Uint8Array(await blob.arrayBuffer())
}
