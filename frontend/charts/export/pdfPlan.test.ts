import { describe, expect, it } from 'vitest'
import { choosePdfPlan, planPdfPages } from './pdfPlan'

describe('pdf page plans', () => {
  it('puts an 800 × 600 chart on one landscape A4 page, the larger scale', () => {
    expect(planPdfPages(800, 600, 'a4', 'landscape').scale).toBeCloseTo(0.285)
    expect(planPdfPages(800, 600, 'a4', 'portrait').scale).toBeCloseTo(0.2375)
    const plan = choosePdfPlan(800, 600, 'a4')
    expect([plan.orientation, plan.single, plan.tiles.length]).toEqual(['landscape', true, 1])
  })

  it('draws a small chart at 0.5 mm a pixel, centred across', () => {
    const [tile] = planPdfPages(300, 200, 'a4', 'portrait').tiles
    expect(tile).toMatchObject({ wMm: 150, hMm: 100, x: 30, y: 22, label: '1/1' })
  })

  it('tiles a 5,000 × 1,000 chart on six portrait pages rather than ten landscape ones', () => {
    const landscape = planPdfPages(5000, 1000, 'a4', 'landscape')
    expect([landscape.cols, landscape.rows]).toEqual([5, 2])
    const plan = choosePdfPlan(5000, 1000, 'a4')
    expect([plan.orientation, plan.cols, plan.rows, plan.scale]).toEqual(['portrait', 6, 1, 0.22])
    expect(plan.tiles.map((tile) => tile.label)).toEqual(['1/6', '2/6', '3/6', '4/6', '5/6', '6/6'])
    // Neighbouring tiles overlap by 8 mm; the last is what is left of the chart.
    expect(plan.tiles[1]!.sx * 0.22).toBeCloseTo(182)
    expect(plan.tiles[5]!.wMm).toBeCloseTo(1100 - 5 * 182)
  })

  it.each([
    [0.22 * 1, 'single at the scale boundary'],
  ])('%s', () => {
    // A chart that fits at exactly 0.22 is still one page; a little larger is tiled.
    const fits = 190 / 0.22
    expect(planPdfPages(fits, 10, 'a4', 'portrait').single).toBe(true)
    expect(planPdfPages(fits + 1, 10, 'a4', 'portrait').single).toBe(false)
  })

  it('plans one page for an empty chart', () => {
    expect(choosePdfPlan(0, 0, 'a3').tiles).toHaveLength(1)
  })
})
