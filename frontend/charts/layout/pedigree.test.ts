import { describe, expect, it } from 'vitest'
import { cardOf, familyGraph, pathsOf, placesOf } from './layout.testing'
import { layoutPedigree, maxPedigreeGenerations } from './pedigree'

// R's four grandparents: FF and FM on the father's side, MF and MM on the mother's.
const threeGenerations = familyGraph({
  parents: { R: ['F', 'M'], F: ['FF', 'FM'], M: ['MF', 'MM'] },
})

describe('pedigree layout', () => {
  it('draws a person without parents as one card at 0,0', () => {
    const layout = layoutPedigree(familyGraph({}), 'R', 4)
    expect(layout).toEqual({
      nodes: [{ id: 'R#1', personId: 'R', kind: 'person', x: 0, y: 0, w: 190, h: 64, generation: 0, kekule: 1, hasMore: false, folded: false }],
      edges: [],
      width: 190,
      height: 64,
    })
  })

  it('places each card midway between its parents, the father first, growing to the right', () => {
    const layout = layoutPedigree(threeGenerations, 'R', 2)
    expect(placesOf(layout)).toEqual({
      'R#1': [0, 117],
      'F#2': [246, 39],
      'M#3': [246, 195],
      'FF#4': [492, 0],
      'FM#5': [492, 78],
      'MF#6': [492, 156],
      'MM#7': [492, 234],
    })
    expect(layout.nodes.map(({ id, generation, kekule }) => [id, generation, kekule])).toContainEqual(['MF#6', -2, 6])
    expect([layout.width, layout.height]).toEqual([682, 298])
    expect(pathsOf(layout)).toEqual({
      'R#1>F#2': 'M190,149 H218 V71 H246',
      'R#1>M#3': 'M190,149 H218 V227 H246',
      'F#2>FF#4': 'M436,71 H464 V32 H492',
      'F#2>FM#5': 'M436,71 H464 V110 H492',
      'M#3>MF#6': 'M436,227 H464 V188 H492',
      'M#3>MM#7': 'M436,227 H464 V266 H492',
    })
  })

  it('grows upwards in a vertical chart, the root at the bottom and the father to the left', () => {
    const layout = layoutPedigree(threeGenerations, 'R', 2, { orientation: 'vertical' })
    expect(placesOf(layout)).toEqual({
      'R#1': [306, 240],
      'F#2': [102, 120],
      'M#3': [510, 120],
      'FF#4': [0, 0],
      'FM#5': [204, 0],
      'MF#6': [408, 0],
      'MM#7': [612, 0],
    })
    expect(pathsOf(layout)['R#1>F#2']).toBe('M401,240 V212 H197 V184')
  })

  it('puts a child with one known parent level with that parent', () => {
    const layout = layoutPedigree(familyGraph({ parents: { R: [null, 'M'] } }), 'R', 3)
    expect(placesOf(layout)).toEqual({ 'R#1': [0, 0], 'M#3': [246, 0] })
  })

  it('keeps a folded card as a leaf without its parents', () => {
    const layout = layoutPedigree(threeGenerations, 'R', 2, { collapsed: new Set(['F#2']) })
    expect(placesOf(layout)).toEqual({
      'R#1': [0, 58.5],
      'F#2': [246, 0],
      'M#3': [246, 117],
      'MF#6': [492, 78],
      'MM#7': [492, 156],
    })
    expect(cardOf(layout, 'F#2')).toMatchObject({ folded: true, hasMore: true })
    expect(cardOf(layout, 'M#3')).toMatchObject({ folded: false, hasMore: false })
  })

  it('marks the outermost cards that have parents in the graph, not those beyond what was loaded', () => {
    // Fathers only: R, A, B, C, D, E.
    const fiveLoaded = familyGraph({ parents: { R: ['A', null], A: ['B', null], B: ['C', null], C: ['D', null], D: ['E', null] } })
    const threeLoaded = familyGraph({ parents: { R: ['A', null], A: ['B', null], B: ['C', null] } })
    const more = (graph: typeof fiveLoaded) => layoutPedigree(graph, 'R', 3).nodes.map(({ id, hasMore }) => [id, hasMore])
    expect(more(fiveLoaded)).toEqual([
      ['C#8', true],
      ['B#4', false],
      ['A#2', false],
      ['R#1', false],
    ])
    expect(more(threeLoaded).every(([, hasMore]) => hasMore === false)).toBe(true)
  })

  it('draws an ancestor of both parents once for each Kekule number', () => {
    const cousins = familyGraph({ parents: { R: ['F', 'M'], F: ['G', null], M: ['X', null], X: ['G', null] } })
    const cards = layoutPedigree(cousins, 'R', 3).nodes.filter((node) => node.personId === 'G')
    expect(cards.map(({ id, kekule, generation }) => [id, kekule, generation])).toEqual([
      ['G#4', 4, -2],
      ['G#12', 12, -3],
    ])
  })

  it('ends at the generation count when parent links run in a circle', () => {
    const circle = familyGraph({ parents: { A: ['B', null], B: ['A', null] } })
    expect(layoutPedigree(circle, 'A', 5).nodes.map((node) => node.id)).toEqual(['B#32', 'A#16', 'B#8', 'A#4', 'B#2', 'A#1'])
  })

  it('stops deep enough that every Kekule number and card id stays exact, whatever count is asked', () => {
    const circle = familyGraph({ parents: { A: ['A', null] } })
    const layout = layoutPedigree(circle, 'A', Number.POSITIVE_INFINITY)
    expect(layout.nodes).toHaveLength(maxPedigreeGenerations + 1)
    expect(new Set(layout.nodes.map((node) => node.id)).size).toBe(layout.nodes.length)
    expect(cardOf(layout, `A#${2 ** maxPedigreeGenerations}`)).toMatchObject({ generation: -maxPedigreeGenerations, hasMore: true })
  })

  it('draws one card per ancestor line under heavy pedigree collapse', () => {
    // Every generation is one couple, the parents of both persons of the generation below.
    const parents: Record<string, [string, string]> = { R: ['F0', 'M0'] }
    for (let g = 1; g <= 12; g++) parents[`F${g - 1}`] = parents[`M${g - 1}`] = [`F${g}`, `M${g}`]
    const layout = layoutPedigree(familyGraph({ parents }), 'R', 10)
    expect(layout.nodes).toHaveLength(2 ** 11 - 1)
    expect(new Set(layout.nodes.map((node) => node.id)).size).toBe(layout.nodes.length)
  })
})
