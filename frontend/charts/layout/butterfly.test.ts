import { describe, expect, it } from 'vitest'
import { layoutButterfly } from './butterfly'
import { cardOf, familyGraph, pathsOf, placesOf } from './layout.testing'
import { maxPedigreeGenerations } from './pedigree'

// P and Q have C1 and C2; X is P's child with someone else. PF's father is G.
const couple = familyGraph({
  parents: { P: ['PF', 'PM'], Q: ['QF', null], PF: ['G', null] },
  children: { P: ['C1', 'C2', 'X'], Q: ['C2', 'C1'] },
  spouses: { P: ['Q'] },
})

describe('butterfly layout', () => {
  it('mirrors the partner pedigrees around the common children', () => {
    const layout = layoutButterfly(couple, 'P', 'Q', 1)
    expect(placesOf(layout)).toEqual({
      'L:PF#2': [0, 0],
      'L:PM#3': [0, 78],
      'L:P#1': [246, 39],
      'R:Q#1': [738, 39],
      'R:QF#2': [984, 39],
      'c:C1': [492, 0],
      'c:C2': [492, 78],
    })
    expect(pathsOf(layout)).toEqual({
      'L:P#1>PF#2': 'M246,71 H218 V32 H190',
      'L:P#1>PM#3': 'M246,71 H218 V110 H190',
      'R:Q#1>QF#2': 'M928,71 H956 V71 H984',
      'L:P#1>c:C1': 'M436,71 H464 V32 H492',
      'R:Q#1>c:C1': 'M738,71 H710 V32 H682',
      'L:P#1>c:C2': 'M436,71 H464 V110 H492',
      'R:Q#1>c:C2': 'M738,71 H710 V110 H682',
    })
    expect(layout.edges.find((edge) => edge.id === 'L:P#1>PF#2')).toMatchObject({ from: 'L:P#1', to: 'L:PF#2' })
    expect(cardOf(layout, 'c:C1')).toEqual({ id: 'c:C1', personId: 'C1', kind: 'person', x: 492, y: 0, w: 190, h: 64, generation: 1, hasMore: false, folded: false })
    expect(cardOf(layout, 'L:PF#2')?.hasMore).toBe(true)
  })

  it('joins a partner without common children by one partner line and draws no children', () => {
    const layout = layoutButterfly(couple, 'P', 'Z', 1)
    // Z has no entries in the graph: the right side is one card.
    expect(layout.nodes.filter((node) => node.id.startsWith('R:')).map((node) => node.id)).toEqual(['R:Z#1'])
    expect(layout.nodes.some((node) => node.id.startsWith('c:'))).toBe(false)
    expect(layout.edges.filter((edge) => edge.kind === 'spouse')).toEqual([{ id: 'L:P#1=R:Z#1', from: 'L:P#1', to: 'R:Z#1', kind: 'spouse', path: 'M436,71 H587 V71 H738' }])
  })

  it('draws all of the person’s children without a partner', () => {
    const layout = layoutButterfly(couple, 'P', null, 1)
    expect(placesOf(layout)).toEqual({
      'L:PF#2': [0, 39],
      'L:PM#3': [0, 117],
      'L:P#1': [246, 78],
      'c:C1': [492, 0],
      'c:C2': [492, 78],
      'c:X': [492, 156],
    })
    expect(layout.edges.filter((edge) => edge.to.startsWith('c:')).map((edge) => edge.id)).toEqual(['L:P#1>c:C1', 'L:P#1>c:C2', 'L:P#1>c:X'])
  })

  it('folds only cards named with their side’s prefix', () => {
    const ids = (collapsed: string[]) => layoutButterfly(couple, 'P', 'Q', 2, { collapsed: new Set(collapsed) }).nodes.map((node) => node.id)
    expect(ids(['PF#2'])).toContain('L:G#4')
    expect(ids(['R:PF#2'])).toContain('L:G#4')
    const folded = layoutButterfly(couple, 'P', 'Q', 2, { collapsed: new Set(['L:PF#2']) })
    expect(folded.nodes.map((node) => node.id)).not.toContain('L:G#4')
    expect(cardOf(folded, 'L:PF#2')).toMatchObject({ folded: true, hasMore: true })
  })

  it('is horizontal whatever orientation is asked', () => {
    expect(layoutButterfly(couple, 'P', 'Q', 1, { orientation: 'vertical' })).toEqual(layoutButterfly(couple, 'P', 'Q', 1))
  })

  it('leaves the person and the partner out of the children column', () => {
    const odd = familyGraph({ children: { P: ['P', 'Q', 'C'], Q: ['C', 'P'] } })
    expect(layoutButterfly(odd, 'P', 'Q', 1).nodes.filter((node) => node.id.startsWith('c:')).map((node) => node.id)).toEqual(['c:C'])
  })

  it('ends when parent links run in a circle, whatever generation count is asked', () => {
    const circle = familyGraph({ parents: { P: ['Q', null], Q: ['P', null] }, children: { P: ['Q'], Q: ['P'] } })
    const layout = layoutButterfly(circle, 'P', 'Q', Number.POSITIVE_INFINITY)
    expect(layout.nodes.length).toBe(2 * (maxPedigreeGenerations + 1))
    expect(layout.edges.filter((edge) => edge.kind === 'spouse')).toHaveLength(1)
  })
})
