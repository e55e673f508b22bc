import { describe, expect, it } from 'vitest'
import { statBarsGeometry } from './statBarsGeometry'

const series = [
  { key: 'a', label: 'A', color: 'red' },
  { key: 'b', label: 'B', color: 'blue' },
]
const buckets = (n: number, values: Record<string, number> = {}) => Array.from({ length: n }, (_, i) => ({ label: `${i}`, values }))

describe('the bars of a grouped chart', () => {
  it('stand side by side in their bucket band on the base line, scaled to the largest value', () => {
    const geometry = statBarsGeometry(
      [
        { label: '0–9', values: { a: 4, b: 2 } },
        { label: '10–19', values: { a: 1 } },
      ],
      series,
    )
    expect(geometry.max).toBe(4)
    // Bands of 259 units, bars of (259 − 6) / 2 = 126.5.
    expect(geometry.bars.map(({ x, y, width, height }) => [x, y, width, height])).toEqual([
      [37, 8, 125.5, 138],
      [163.5, 77, 125.5, 69],
      [296, 111.5, 125.5, 34.5],
      [422.5, 146, 125.5, 0],
    ])
    expect(geometry.bars[3].title).toBe('10–19 · B: 0')
    expect(geometry.labels).toEqual([
      { x: 163.5, text: '0–9' },
      { x: 422.5, text: '10–19' },
    ])
  })

  it('keep a scale of at least 1 when every value is 0, so no bar shows', () => {
    const geometry = statBarsGeometry(buckets(3), series)
    expect(geometry.max).toBe(1)
    expect(geometry.bars.every((bar) => bar.height === 0)).toBe(true)
  })

  it.each([
    [8, false],
    [9, true],
    [11, true],
  ])('turn the labels of %i buckets: %s', (count, turned) => {
    expect(statBarsGeometry(buckets(count), series).turned).toBe(turned)
  })

  it('give every bar a step of at least 2 units however many buckets share the width', () => {
    expect(statBarsGeometry(buckets(200, { a: 1, b: 1 }), series).bars[0].width).toBe(1)
  })
})
