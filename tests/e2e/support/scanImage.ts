// Scans for transcription tests: a white picture with lines of text drawn on it in the
// page's own canvas, written as a PNG file.
import { writeFile } from 'node:fs/promises'
import type { Page } from 'playwright-core'

/** A white picture of the given size with the lines drawn on it in black, as a PNG file. */
export async function writeScan(page: Page, path: string, width: number, height: number, lines: string[]): Promise<void> {
  const base64 = await page.evaluate(
    ([width, height, lines]) => {
      const canvas = document.createElement('canvas')
      canvas.width = width
      canvas.height = height
      const context = canvas.getContext('2d')!
      context.fillStyle = '#fff'
      context.fillRect(0, 0, width, height)
      context.fillStyle = '#111'
      context.font = `${Math.round(Math.min(height / 16, width / 30))}px serif`
      lines.forEach((line, index) => context.fillText(line, width / 20, (height / 6) * (index + 1)))
      return canvas.toDataURL('image/png').split(',')[1]
    },
    [width, height, lines] as const,
  )
  await writeFile(path, Buffer.from(base64, 'base64'))
}
