import { describe, expect, it } from 'vitest'
import { clampZoom, fitView, gridCluster, markerRadius, mercatorUnit, project, unproject } from './mercator'
import { flowLineWidth } from '../view/categoryStyles'

const size = { width: 800, height: 600 }
const place = (id: string, lon: number, lat: number, total = 1) => ({ id, lon, lat, total })

describe('the SVG map projection', () => {
  it('puts the world between 0 and 1 and clamps the poles', () => {
    expect(mercatorUnit(-180, 0)).toEqual([0, 0.5])
    expect(mercatorUnit(180, 90)[1]).toBeCloseTo(0, 6)
    expect(mercatorUnit(0, -90)[1]).toBeCloseTo(1, 6)
  })

  it('finds the point under the pointer again', () => {
    const view = { center: [5.3, 52.1] as [number, number], zoom: 7.3 }
    const [x, y] = project(view, size, 6.5, 53.2)
    const [lon, lat] = unproject(view, size, x, y)
    expect(lon).toBeCloseTo(6.5, 9)
    expect(lat).toBeCloseTo(53.2, 9)
  })

  it('fits one place at zoom 9 and two far apart with their margins', () => {
    expect(fitView([place('a', 5, 52)], size)).toEqual({ center: [expect.closeTo(5, 9), expect.closeTo(52, 9)], zoom: 9 })
    const view = fitView([place('a', -70, 40), place('b', 20, 50)], size)!
    const [ax] = project(view, size, -70, 40)
    const [bx] = project(view, size, 20, 50)
    expect(ax).toBeCloseTo(48, 6)
    expect(bx).toBeCloseTo(752, 6)
    expect(fitView([], size)).toBeNull()
  })

  it.each([
    [-1, 0],
    [13.5 + 2, 14],
    [7, 7],
  ])('clamps zoom %d to %d', (zoom, clamped) => expect(clampZoom(zoom)).toBe(clamped))
})

describe('markers', () => {
  const view = { center: [5, 52] as [number, number], zoom: 8 }

  it('merges places of one 40 px cell at their mean position with summed weight, and only same half pixels in markers mode', () => {
    const near = [place('a', 5, 52, 2), place('b', 5.01, 52.01, 3), place('far', 5.3, 52, 1)]
    const cells = gridCluster(near, view, size, 40)
    const merged = cells.find((cell) => cell.places.length === 2)!
    expect(merged.weight).toBe(5)
    const [ax, ay] = project(view, size, 5, 52)
    const [bx, by] = project(view, size, 5.01, 52.01)
    expect([merged.x, merged.y]).toEqual([(ax + bx) / 2, (ay + by) / 2])
    expect(gridCluster(near, view, size, 0.5)).toHaveLength(3)
  })

  it('skips cells far off screen', () => {
    expect(gridCluster([place('a', 60, 10)], view, size, 40)).toEqual([])
  })

  it.each([
    [999, true, 23],
    [9, false, 8],
    [1e9, true, 26],
    [1e9, false, 12],
  ])('gives weight %d (several: %s) the radius %d', (weight, several, radius) => expect(markerRadius(weight, several)).toBeCloseTo(radius, 9))

  it('widens flows by persons up to 12 px', () => {
    expect(flowLineWidth(1)).toBeCloseTo(1.2, 9)
    expect(flowLineWidth(4)).toBeCloseTo(4.4, 9)
    expect(flowLineWidth(1e6)).toBe(12)
  })
})
