// A picture of the vector map at a chosen pixel ratio, on a transparent background when
// asked: street fills and the earth hidden, the countries in the land colour.
import type { MapLibreMap } from './maplibre'

const streetFills = ['d-earth', 'd-green', 'd-urban', 'd-water', 'd-building', 'o-land', 'o-green', 'o-urban', 'o-green-use', 'o-park', 'o-water', 'o-building']
const maxCanvasSide = 8192
const idleWaitMs = 4_000

export interface SnapshotPaints {
  /** Puts back the paints of `water`, `land`, `borders` and `earth`, and whether `land` is drawn, as the map draws them now. */
  restore(): void
  landColour: string
  borderColour: string
}

function idle(map: MapLibreMap): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, idleWaitMs)
    map.once('idle', () => {
      clearTimeout(timer)
      resolve()
    })
  })
}

const nextFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()))

export async function snapshotMap(map: MapLibreMap, scale: number, transparent: boolean, paints: SnapshotPaints): Promise<HTMLCanvasElement | null> {
  const canvas = map.getCanvas()
  const previousRatio = map.getPixelRatio()
  const longest = Math.max(canvas.clientWidth, canvas.clientHeight, 1)
  const hidden = transparent ? streetFills.filter((id) => map.getLayer(id) && map.getLayoutProperty(id, 'visibility') !== 'none') : []
  try {
    map.setPixelRatio(Math.max(0.25, Math.min(scale, maxCanvasSide / longest)))
    for (const id of hidden) map.setLayoutProperty(id, 'visibility', 'none')
    if (transparent) {
      map.setPaintProperty('water', 'background-opacity', 0)
      if (map.getLayer('earth')) map.setPaintProperty('earth', 'raster-opacity', 0)
      map.setLayoutProperty('land', 'visibility', 'visible')
      map.setPaintProperty('land', 'fill-opacity', 1)
      map.setPaintProperty('land', 'fill-color', paints.landColour)
      map.setPaintProperty('borders', 'line-color', paints.borderColour)
    }
    map.triggerRepaint()
    await idle(map)
    await nextFrame()
    const copy = document.createElement('canvas')
    copy.width = canvas.width
    copy.height = canvas.height
    // Drawn within the frame of the render, while the drawing buffer still holds the picture.
    await new Promise<void>((resolve) => {
      map.once('render', () => {
        copy.getContext('2d')?.drawImage(canvas, 0, 0)
        resolve()
      })
      map.triggerRepaint()
    })
    return copy
  } finally {
    map.setPixelRatio(previousRatio)
    for (const id of hidden) if (map.getLayer(id)) map.setLayoutProperty(id, 'visibility', 'visible')
    if (transparent) paints.restore()
    map.triggerRepaint()
  }
}
