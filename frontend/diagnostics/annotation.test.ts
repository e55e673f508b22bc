import { describe, expect, it } from 'vitest'
import { isKeptShape, toImagePoint, type Shape } from './annotation'

const shape = (x2: number, y2: number): Shape => ({ tool: 'box', x1: 10, y1: 10, x2, y2, color: '#C2453A' })

describe('annotation', () => {
  it('keeps a shape only past a drag of four pixels', () => {
    expect(isKeptShape(shape(13, 10))).toBe(false)
    expect(isKeptShape(shape(12, 12))).toBe(false)
    expect(isKeptShape(shape(13, 12))).toBe(true)
  })

  it('maps a pointer on the letter-boxed surface to image pixels', () => {
    // A 1000 by 500 image shown in 500 by 500: scale 0.5, centred with 125 above and below.
    const shown = { width: 500, height: 500 }
    const image = { width: 1000, height: 500 }
    expect(toImagePoint({ x: 0, y: 125 }, shown, image)).toEqual({ x: 0, y: 0 })
    expect(toImagePoint({ x: 250, y: 250 }, shown, image)).toEqual({ x: 500, y: 250 })
    expect(toImagePoint({ x: 500, y: 375 }, shown, image)).toEqual({ x: 1000, y: 500 })
  })
})
