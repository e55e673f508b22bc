import { describe, expect, it } from 'vitest'
import { applyCardOffsets, type CardOffsets } from './cardOffsets'
import { familyGraph, pathsOf, placesOf } from './layout.testing'
import { layoutPedigree } from './pedigree'

// R#1 at 0,39 with F#2 at 246,0 and M#3 at 246,78; 436 by 142.
const parents = familyGraph({ parents: { R: ['F', 'M'] } })
const chart = layoutPedigree(parents, 'R', 1)

describe('card offsets', () => {
  it.each([
    ['no offsets', {}],
    ['offsets of cards not drawn', { 'X#1': [10, 10] }],
    ['entries that are not two numbers', { 'F#2': ['a', 1], 'M#3': [5], 'R#1': null }],
  ])('leaves the chart as it is with %s', (_name, offsets) => {
    expect(applyCardOffsets(chart, offsets as unknown as CardOffsets, 'horizontal')).toBe(chart)
  })

  it('leaves a card dragged left of the chart at negative x without shrinking the chart', () => {
    const moved = applyCardOffsets(chart, { 'F#2': [-500, 0] }, 'horizontal')
    expect(placesOf(moved)).toEqual({ 'F#2': [-254, 0], 'M#3': [246, 78], 'R#1': [0, 39] })
    expect([moved.width, moved.height]).toEqual([436, 142])
    expect(pathsOf(moved)).toEqual({ 'R#1>F#2': 'M0,71 H-32 V32 H-64', 'R#1>M#3': pathsOf(chart)['R#1>M#3'] })
    // The layout given stays as it was.
    expect(placesOf(chart)['F#2']).toEqual([246, 0])
  })

  it('grows the chart for a card dragged past its right or bottom edge', () => {
    const moved = applyCardOffsets(chart, { 'M#3': [100, 50] }, 'horizontal')
    expect([moved.width, moved.height]).toEqual([536, 192])
    expect(pathsOf(moved)['R#1>M#3']).toBe('M190,71 H268 V160 H346')
  })

  it('redraws the lines of a vertical chart vertically', () => {
    const vertical = layoutPedigree(parents, 'R', 1, { orientation: 'vertical' })
    const moved = applyCardOffsets(vertical, { 'R#1': [0, 100] }, 'vertical')
    // R#1 from 102,120 to 102,220; its father above at 0,0.
    expect(pathsOf(moved)['R#1>F#2']).toBe('M197,220 V142 H95 V64')
  })
})
