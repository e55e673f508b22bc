// A picture of what an element shows, at a pixel ratio, for the PNG export.
import { toCanvas } from 'html-to-image'

export async function snapshotElement(element: HTMLElement, scale: number, transparent: boolean): Promise<HTMLCanvasElement | null> {
  const background = transparent ? undefined : getComputedStyle(element).backgroundColor
  return toCanvas(element, { pixelRatio: scale, backgroundColor: background })
}
