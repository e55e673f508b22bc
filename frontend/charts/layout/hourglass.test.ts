import { describe, expect, it } from 'vitest'
import { layoutHourglass } from './hourglass'
import { cardOf, familyGraph, pathsOf, placesOf } from './layout.testing'
import { maxPedigreeGenerations } from './pedigree'

// R with parents F and M, partner S and child C.
const family = familyGraph({
  parents: { R: ['F', 'M'] },
  children: { R: ['C'] },
  spouses: { R: ['S'] },
})

describe('hourglass layout', () => {
  it('joins ancestors on the left and descendants on the right at one root card', () => {
    const layout = layoutHourglass(family, 'R', 1, 1)
    expect(placesOf(layout)).toEqual({
      'F#2': [0, 0],
      'M#3': [0, 78],
      'R#1': [246, 39],
      'S@R#1': [246, 117],
      // Centred on the couple.
      C: [492, 78],
    })
    expect(layout.nodes.filter((node) => node.personId === 'R')).toHaveLength(1)
    expect(cardOf(layout, 'R#1')).toMatchObject({ generation: 0, kekule: 1 })
    expect(pathsOf(layout)).toEqual({
      'R#1>F#2': 'M246,71 H218 V32 H190',
      'R#1>M#3': 'M246,71 H218 V110 H190',
      'R#1=S@R#1': 'M436,71 H341 V149 H246',
      'R#1>C': 'M436,71 H464 V110 H492',
    })
    expect([layout.width, layout.height]).toEqual([682, 181])
  })

  it('puts the ancestors above and the descendants below in a vertical chart', () => {
    const layout = layoutHourglass(family, 'R', 1, 1, { orientation: 'vertical' })
    expect(placesOf(layout)).toEqual({
      'F#2': [0, 0],
      'M#3': [204, 0],
      'R#1': [102, 120],
      'S@R#1': [306, 120],
      C: [204, 240],
    })
  })

  it('draws the root alone when nothing is known around it', () => {
    const layout = layoutHourglass(familyGraph({}), 'R', 3, 3)
    expect(placesOf(layout)).toEqual({ 'R#1': [0, 0] })
    expect(layout.edges).toEqual([])
  })

  it('ends when parent links run in a circle, whatever generation counts are asked', () => {
    // A is B's parent and B is A's.
    const circle = familyGraph({ parents: { A: ['B', null], B: ['A', null] }, children: { A: ['B'], B: ['A'] } })
    const layout = layoutHourglass(circle, 'A', Number.POSITIVE_INFINITY, Number.POSITIVE_INFINITY)
    expect(layout.nodes.filter((node) => node.generation >= 0).map((node) => node.id)).toEqual(['A#1', 'B'])
    expect(layout.nodes.length).toBe(maxPedigreeGenerations + 2)
  })
})
