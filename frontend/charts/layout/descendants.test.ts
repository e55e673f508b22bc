import { describe, expect, it } from 'vitest'
import { layoutDescendants } from './descendants'
import { cardOf, familyGraph, pathsOf, placesOf } from './layout.testing'

// R and partner S have C1 (with partner D) and C2.
const family = familyGraph({
  children: { R: ['C1', 'C2'] },
  spouses: { R: ['S'], C1: ['D'] },
})

describe('descendant layout', () => {
  it('puts partner cards after their person and centres a person over its children', () => {
    const layout = layoutDescendants(family, 'R', 3)
    expect(placesOf(layout)).toEqual({
      R: [0, 78],
      'S@R': [0, 156],
      C1: [246, 0],
      'D@C1': [246, 78],
      C2: [246, 156],
    })
    expect(pathsOf(layout)).toEqual({
      // The elbow runs down the cards' middle; between the two cards it shows as a short link.
      'R=S@R': 'M190,110 H95 V188 H0',
      'R>C1': 'M190,110 H218 V32 H246',
      'R>C2': 'M190,110 H218 V188 H246',
      'C1=D@C1': 'M436,32 H341 V110 H246',
    })
    expect(cardOf(layout, 'S@R')).toEqual({ id: 'S@R', personId: 'S', kind: 'spouse', x: 0, y: 156, w: 190, h: 64, generation: 0, hasMore: false, folded: false })
    expect(cardOf(layout, 'C2')).toMatchObject({ kind: 'person', generation: 1, hasMore: false })
  })

  it('draws no partners when asked, the parent midway over its children', () => {
    const layout = layoutDescendants(family, 'R', 3, { includeSpouses: false })
    expect(placesOf(layout)).toEqual({ R: [0, 39], C1: [246, 0], C2: [246, 78] })
    expect(layout.edges.map((edge) => edge.kind)).toEqual(['parent', 'parent'])
  })

  it('keeps a person level with its first partner when the partner block is wider than the children', () => {
    const layout = layoutDescendants(familyGraph({ children: { R: ['C'] }, spouses: { R: ['S', 'T'] } }), 'R', 1)
    expect(placesOf(layout)).toEqual({ R: [0, 0], 'S@R': [0, 78], 'T@R': [0, 156], C: [246, 78] })
  })

  it('lays out the children in a vertical chart below, partners to the right', () => {
    const layout = layoutDescendants(family, 'R', 3, { orientation: 'vertical' })
    expect(placesOf(layout)).toEqual({
      R: [204, 0],
      'S@R': [408, 0],
      C1: [0, 120],
      'D@C1': [204, 120],
      C2: [408, 120],
    })
    expect(pathsOf(layout)['R>C1']).toBe('M299,64 V92 H95 V120')
  })

  it('draws only the root and its partners at zero generations, marking that more is known', () => {
    const layout = layoutDescendants(family, 'R', 0)
    expect(layout.nodes.map(({ id, hasMore }) => [id, hasMore])).toEqual([
      ['R', true],
      ['S@R', false],
    ])
  })

  it('gives the root the card id asked for', () => {
    const layout = layoutDescendants(family, 'R', 1, { rootNodeId: 'R#1', includeSpouses: false })
    expect(layout.nodes.map((node) => node.id)).toEqual(['R#1', 'C1', 'C2'])
    expect(layout.edges.map((edge) => edge.id)).toEqual(['R#1>C1', 'R#1>C2'])
  })

  it('draws a child of two descendants once, under the parent reached first', () => {
    const graph = familyGraph({ children: { R: ['A', 'B'], A: ['X'], B: ['X'] } })
    const layout = layoutDescendants(graph, 'R', 5)
    expect(layout.nodes.filter((node) => node.personId === 'X')).toHaveLength(1)
    expect(layout.edges.map((edge) => edge.id)).toContain('A>X')
    expect(cardOf(layout, 'A')?.hasMore).toBe(false)
    expect(cardOf(layout, 'B')?.hasMore).toBe(true)
  })

  it('folds a card: its children are not drawn under it', () => {
    const graph = familyGraph({ children: { R: ['A', 'B'], A: ['X', 'Y'] } })
    const layout = layoutDescendants(graph, 'R', 5, { collapsed: new Set(['A']) })
    expect(layout.nodes.map((node) => node.id)).toEqual(['R', 'A', 'B'])
    expect(cardOf(layout, 'A')).toMatchObject({ folded: true, hasMore: true })
  })

  it('draws everyone once when parent links run in a circle, whatever the generation count', () => {
    const graph = familyGraph({ children: { R: ['A'], A: ['R', 'A', 'B'], B: ['A', 'R'] }, spouses: { A: ['B'] } })
    const layout = layoutDescendants(graph, 'R', Number.POSITIVE_INFINITY)
    expect(layout.nodes.map((node) => node.id)).toEqual(['R', 'A', 'B@A', 'B'])
    expect(cardOf(layout, 'B')).toMatchObject({ generation: 2, hasMore: true })
  })
})
